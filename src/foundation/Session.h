#pragma once

#include <QString>

// Program-wide values of the signed-in session, read by every screen.
extern QString SessionUser;
extern QString SessionMaster;        // "S" master, "B" may enter but not close sales, else ordinary
extern int SessionPermissions;       // mask in force for the next permission test
extern int SessionOwnPermissions;    // the signed-in user's own mask
extern QString RestrictedOk;         // "S" when the last confirmation came from a master
extern QString RestrictedUser;       // who gave the last confirmation
extern QString TerminalNumberText;   // "01" by default
extern int TerminalNumber;
extern QString CompanyName, CompanyAddress, CompanyCity, CompanyState, CompanyCnpj, CompanyStateReg;
extern QString PickedCode;

// Permission bits of a user's mask.
namespace perm {
inline constexpr int AbrirFecharCaixa = 1;
inline constexpr int ImprimirCaixa = 2;
inline constexpr int Retaguarda = 4;
inline constexpr int CadastroProdutos = 8;
inline constexpr int ContasReceber = 16;
inline constexpr int ContasPagar = 32;
inline constexpr int MovimentarEstoque = 64;
inline constexpr int SangriaReforco = 128;
inline constexpr int BloquearValorVenda = 256;
inline constexpr int CancelarItem = 512;
inline constexpr int SairVendasSemSenha = 1024;
inline constexpr int FecharTelaVenda = 2048;
inline constexpr int SomenteVenda = 4096;
inline constexpr int SomenteBalcao = 8192;
} // namespace perm

// "S" when `bit` (one of the fourteen permission bits) is set in `mask`, else "N".
QString HasPermission(int mask, int bit);
bool hasPermission(int mask, int bit);
