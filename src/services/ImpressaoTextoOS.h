#pragma once

#include "shared/core/Decimal.h"
#include "shared/impressao/RelatorioTexto.h"

#include <QString>
#include <QStringList>
#include <array>

// The service order, quote or receipt as fixed-pitch text for a dot-matrix printer, on a half page
// (137 columns of 17 cpi) or a full page (80 columns of 10 cpi): each page a whole form with the header,
// the client block, the item lines, the filler of the item area, the totals ("Continua" on every page but
// the last), the terms, the payment lines and the signatures.
namespace pellurix {

struct DadosImpressaoOS;
struct TIDDocVenda;

// The CONFIG texts the print reads.
struct ConfigOSTexto {
    QString espacamento; // OS-EspacamentoOS: "0" six lines per inch, else eight
    std::array<QString, 6> termos; // OS-TERMO1OSTXT .. OS-TERMO6OSTXT
    QString nomeRepresentativo; // OS-NomeRepresentativo
    QString nomeEmpresa1, nomeEmpresa2, nomeEmpresa3, endereco;
    QString tituloMaoObra; // OS-Titulo_MaoObra
    QString tituloObs1, tituloObs2;
    bool separadorColunas = false; // OS-ImprimirSepadorColunas "S"
    bool separadorLinhas = false; // OS-ImprimirSepadorLinhas "S"
    QString formatoQtde = QStringLiteral("0"); // Formato_Qtde_Documento("OS", "TEXTO")
    Decimal desconto; // the document's percentage discount of the gross plus its value discount
    QString rodapeSistema; // the developer credit text
};

ConfigOSTexto Le_Config_OS_Texto();

// Item lines per page: the base of the page and spacing less one per filled term 5 and 6 and per filled
// company line.
int Linhas_Itens_Pagina_OS(const ConfigOSTexto& config, bool meiaPagina);

// The footer amount: right-aligned ",##0.00"; width blanks and "Continua" on a page that continues;
// width "_" for exactly 0.
QString Formata_Valor_Rodape(bool continua, int largura, const Decimal& valor);
// The lines of a text wrapped at the width: a line ends at the last blank that fits, a word longer than
// the width is cut; each line trimmed.
QStringList Quebra_Linhas_Termo(const QString& texto, int largura);
// The item columns.
QString Formata_Codigo_Texto(const QString& codigo);
QString Formata_Qtde_Texto(const Decimal& qtde, const QString& formato);
QString Formata_Valor_Coluna(const Decimal& valor, int largura);

// The pages of the document; `meiaPagina` chooses the form, `tipo` "OS", "ORC" or "REC" its title.
RelatorioTexto Compoe_OS_Texto(
    const DadosImpressaoOS& dados, const ConfigOSTexto& config, bool meiaPagina, const QString& tipo);

// The entry of the text layouts: `pagina` "PAGINA_MEIA" or "PAGINA_INTEIRA" (else the two error boxes and
// nothing), `tipo` "OS", "ORC" or "REC", `acao` "VISUALIZAR" (the preview), "IMPRIMIR" (the printer
// set-up first; cancelled: nothing printed and "CANCELADO" in impressaoCorrente().sStatusImpressao) or
// anything else (straight to the workstation's dot-matrix printer). False when nothing was output.
bool Imprime_OS_Texto(const TIDDocVenda& documento, const QString& pagina, const QString& tipo, const QString& acao);

} // namespace pellurix
