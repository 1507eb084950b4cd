#pragma once

#include "config/CamposConfig.h"
#include "config/GravacaoConfiguracao.h"

#include <QStringList>
#include <optional>

// The tabs of the configuration screen for printed forms and the smaller settings: slips and invoice
// (block 9), cheque (11), service orders (8), postal and product labels (12), products (13), FTP (15) and
// Sintegra (16). Each is its declared field list in writing order.
namespace pellurix {

QList<CampoConfig> Campos_Aba_Boletos();
QList<CampoConfig> Campos_Aba_BoletosBarras(); // block 10: banks 237, 422 and 001
QList<CampoConfig> Campos_Aba_Cheque();
QList<CampoConfig> Campos_Aba_OS();
QList<CampoConfig> Campos_Aba_Etiquetas();
QList<CampoConfig> Campos_Aba_Diversos();
QList<CampoConfig> Campos_Aba_FTP();
QList<CampoConfig> Campos_Aba_Sintegra();

// The slip's test page: `linhas` lines of the 137-character ruler ("1234567890" repeated), written to
// "C:\PELLURIX\_Spool_13.txt" (under the installation's Windows root), CR LF.
QStringList Linhas_Pagina_Teste_Boleto(int linhas);
QString Arquivo_Pagina_Teste_Boleto();
bool Grava_Pagina_Teste_Boleto(int linhas, const QString& arquivo);

// After the common load pass: a blank FTP server shows the installation's default one.
void Ajusta_Carga_Abas_Formularios(ValoresTela& tela);

// The tab of the barcode slips' settings.
inline constexpr const char* kAbaBoletasCodigoBarras = "Boletas c/ cód. de barras";

// Bradesco's instruction list may hold only registered codes: the first other one stops the save.
std::optional<RecusaConfig> Verifica_Instrucoes_Bradesco(const ValoresTela& tela);
// The agency, account and digit of each bank as its remittance will write them: the first that does not fit
// stops the save on its field (a bank whose three fields are blank is not used and passes).
std::optional<RecusaConfig> Verifica_Contas_Boletos(const ValoresTela& tela);

// The scale label is read either by weight or by value: with both pairs set the save stops and the value
// pair is cleared in `tela` (the screen shows the zeros).
std::optional<RecusaConfig> Verifica_Balanca(ValoresTela& tela);

// Before the save: a blank FTP user, and a blank password with none stored, take the installation's
// default account (kept in branch 1 by the installation, never in the program).
void Ajusta_FTP_Antes_Gravar(ValoresTela& tela);
inline const QString kChaveFtpPadraoLink = QStringLiteral("GERAL-FTP_PADRAO_LINK");
inline const QString kChaveFtpPadraoUsuario = QStringLiteral("GERAL-FTP_PADRAO_USUARIO");
inline const QString kChaveFtpPadraoSenha = QStringLiteral("GERAL-FTP_PADRAO_SENHA");

} // namespace pellurix
