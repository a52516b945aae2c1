#pragma once

class QLineEdit;

// Makes a line edit upper-case what is typed, keeping the cursor where it was.
void makeUpperCase(QLineEdit* edit);
