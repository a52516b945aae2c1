/*
 * Gives each right its own power of two, so that several fit in one mask without overlapping: 1 |
 * 8 = 9 holds AbrirFecharCaixa and CadastroProdutos, and a new bit must be unused.
 */
#pragma once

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
