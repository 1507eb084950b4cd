#pragma once

#include "shared/impressao/RelatorioTexto.h"

#include <QStringList>
#include <memory>
#include <optional>

// The routines every text report of the system is built with: the checked print call, the pitches and
// their line widths, the standard set-up, page header, footer and page break, the boxed first-page header
// of the 140-column sales reports, the print of a prepared text file and the product-code column.
namespace pellurix {

inline constexpr int Largura_Relatorio_Texto = 140;

// Characters per line of a pitch name ("NORMAL" 80, "COMP12" 96, "COMP17" 137, "COMP20" 160,
// "EXPANDIDO" 68); 0 for any other text. Trimmed, compared case-sensitively.
int Colunas_Por_Fonte(const QString& tamanho);

// One piece: sTipo "TXT" or "NUM" (the content cleaned of "R$" and thousands points, printed with the
// mask right-aligned to its length). Centred pieces go in the default pitch on iColCentralizar.
// Wrong arguments are the programmer's: an error box, nothing printed, the report goes on.
void Imp_RDprint(RelatorioTexto& relatorio, const QString& sTipo, bool bCentralizar, const QString& sEstiloFonte,
    const QString& sTamanhoFonte, int iLinha, int iColuna, const QString& sConteudo, const QString& sMascaraNum,
    int iColCentralizar);

// Sets the page and opens the report (page counter 0); the workstation's preferred dot-matrix printer is
// chosen when there is one.
void Configura_RDprint(RelatorioTexto& relatorio, int iLinhas, int iPaginaFinal, int iColunas, TamanhoPadrao tamanho);

bool Imprime_Cabecalho_RDprint(int iLargura, const QString& sTitulo, const QString& sSubTitulo,
    const QStringList& aLinhasExtras, RelatorioTexto& relatorio);
bool Imprime_Rodape_RDprint(
    RelatorioTexto& relatorio, int iLinhasPagina, int iColunas, int iRecuoDireito, int iRecuoEsquerdo);
// True when it printed the footer and started a new page: the caller resets the line and prints the header.
bool Verifica_Quebra_Pagina_RDprint(
    RelatorioTexto& relatorio, int iLinhasPagina, int iColunas, int iRecuoDireito, int iRecuoEsquerdo);

// Texts the main menu sets at start: the system identification line of the boxed header and the
// developer credit of its footer (empty unless EMITIR_RODAPE_RELATORIOS_QUORVAN is "S").
struct IdentificacaoRelatorios {
    QString sIdentificacaoSistema;
    QString sRodapeDesenvolvedor;
};
IdentificacaoRelatorios& identificacaoRelatorios();

// First-page box of the 140-column sales reports (title, date, page, period, status and the filters
// aRotulos/aDe/aAte); the body starts at iLinhaAposCabecalho.
bool Imprime_Cabecalho_Relatorio_Texto(int iRecuo, int iMargem, const QString& sTitulo, const QString& sBordaVertical,
    const QString& sTracoFino, const QString& sTracoDuplo, QString sRotuloPeriodo, QString sPeriodo,
    const QString& sStatus, bool bPeriodo, const QStringList& aRotulos, const QStringList& aDe, const QStringList& aAte,
    RelatorioTexto& relatorio);
bool Imprime_Rodape_Relatorio_Texto(RelatorioTexto& relatorio, int iAjuste, const QString& sTexto);

// "12.345" -> "12345  ", "1234567890" -> "4567890".
QString Formata_Codigo_Produto_7(const QString& codigo);

// How a composed report leaves the program: preview on screen, or the printer after its set-up dialog.
// The forms install the real one; without it a print goes straight to the report's printer queue and a
// preview is not available.
class SaidaRelatorioTexto {
public:
    virtual ~SaidaRelatorioTexto() = default;
    virtual bool visualizar(RelatorioTexto& relatorio) = 0;
    // False when the user cancelled the set-up or the printer refused the job (already told).
    virtual bool imprimir(RelatorioTexto& relatorio) = 0;
};
void definirSaidaRelatorioTexto(std::unique_ptr<SaidaRelatorioTexto> saida);
SaidaRelatorioTexto& saidaRelatorioTexto();

// The pages of a prepared text file: 137 columns, 66 lines, 65 file lines per page at column 1, in the
// given style and pitch (sFonte "S05CPP" .. "S20CPP"), sLPP "SEIS" six lines per inch, else eight.
// A missing file gives the error box and no report.
std::optional<RelatorioTexto> Compoe_Arquivo_Texto_RDprint(
    const QString& sArquivo, const QString& sEstiloFonte, const QString& sFonte, const QString& sLPP);
// sModo "IMP" prints (false when the set-up is cancelled), any other mode previews.
bool Imprime_Arquivo_Texto_RDprint(const QString& sArquivo, const QString& sModo, const QString& sEstiloFonte,
    const QString& sFonte, const QString& sLPP, int iZoom);

} // namespace pellurix
