/*
 * Composes the receivables listing as fixed-width text pages, 66 lines by 137 columns.
 * Compoe_Receber_Texto walks the rows once, reading cells through ColunasReceber, and prints
 * through PaginasReceber, which owns the current line and repeats the header when a page turns. A
 * change of due date closes one group with its sub-totals and opens the next, while a second set
 * of totals runs to the end. The ruler, headings and detail lines share the same column widths, so
 * a width changed in one must be changed in the others.
 */
#include "reports/finance/DuplicatasReceberTexto.h"

#include "shared/data/TextoDoValor.h"
#include "shared/data/ValoresSql.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

namespace pellurix::relatorios {
namespace {

constexpr int kLinhasPaginaReceber = 66;
constexpr int kColunasReceber = 137;
// Sub-totals take 10 + 1 + 10 = 21 characters; counted from column 1, they run from 117 to 137 and
// end level with the two amount columns of the detail lines.
constexpr int kColunaSubtotaisReceber = 117;
// Name, hyphen and client code fill the first column of the ruler: 47 + 1 + 4 = 52.
constexpr int kLarguraNomeReceber = 47;
constexpr int kLarguraClienteReceber = 4;

const QString kNormalReceber = QStringLiteral("NORMAL");
const QString kNegritoReceber = QStringLiteral("NEGRITO");

QString reguaReceber()
{
    // Widths 52, 17, 13, 4, 8, 8, 8, 9 and 10 make 129, and the eight blanks between them bring
    // the line to 137.
    return QString(52, u'=') + QStringLiteral(" ") + QString(17, u'=') + QStringLiteral(" ") + QString(13, u'=')
        + QStringLiteral(" ==== ======== ======== ======== ========= ==========");
}

QString cabecalhoColunasReceber()
{
    // Each heading includes its two bars in the column width: 50 + 2 = 52 for the client, 15 + 2 =
    // 17 for the document and 11 + 2 = 13 for the next one.
    return QStringLiteral("|") + Centraliza_Espacos(QStringLiteral("Cliente"), 50) + QStringLiteral("| |")
        + Centraliza_Espacos(QStringLiteral("Nr. doc. "), 15) + QStringLiteral("| |")
        + Centraliza_Espacos(QStringLiteral("Nosso num."), 11)
        + QStringLiteral("| |St| |Emiss.| |Vencto| |Pagto | |Vr Doc.| |Vr  Rec.|");
}

// Zero-padded to the width; a longer code keeps every digit (the shared padding would cut it).
QString zerosSemCorteReceber(const QString& digitos, int largura)
{
    return digitos.size() >= largura ? digitos : Completa_Zeros_Esquerda(digitos, largura);
}

// Right-aligned in the width; an amount wider than its column keeps every digit instead of losing its cents.
QString valorReceber(const Decimal& valor, const QString& mascara, int largura)
{
    const QString texto = formatarComMascara(valor, mascara);
    // A text of 10 characters in a width of 9 is returned whole, which pushes the rest of its line
    // one column to the right.
    return texto.size() >= largura ? texto : Alinha_Direita(texto, largura);
}

QString dataCurtaReceber(const QVariant& valor)
{
    const QDate data = valor.toDate();
    // Eight blanks stand in for a missing date, as wide as dd/MM/yy, so the columns after it stay
    // in place.
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString(8, u' ');
}

QString codigoGrupoReceber(const QString& codigo)
{
    return zerosSemCorteReceber(Somente_Numeros_Zeros(codigo, 0), 3);
}

// The columns the report reads, looked up once for the whole listing.
struct ColunasReceber {
    explicit ColunasReceber(const LinhasRelatorio& l)
        : largura(int(l.colunas.size()))
        , vencimento(int(l.colunas.indexOf(QStringLiteral("DATA_VENCIMENTO"))))
        , nome(int(l.colunas.indexOf(QStringLiteral("NOME"))))
        , fantasia(int(l.colunas.indexOf(QStringLiteral("NOME_FANTASIA"))))
        , cliente(int(l.colunas.indexOf(QStringLiteral("CODIGO_CLIENTE"))))
        , documento(int(l.colunas.indexOf(QStringLiteral("NUMERO_DUPLIC"))))
        , nossoNumero(int(l.colunas.indexOf(QStringLiteral("NOSSO_NUMERO"))))
        , situacao(int(l.colunas.indexOf(QStringLiteral("SITUACAO"))))
        , emissao(int(l.colunas.indexOf(QStringLiteral("DATA_EMISSAO"))))
        , pagamento(int(l.colunas.indexOf(QStringLiteral("DATA_PAGAMENTO"))))
        , valor(int(l.colunas.indexOf(QStringLiteral("VALOR"))))
        , recebido(int(l.colunas.indexOf(QStringLiteral("VALOR_RECEBIDO"))))
        , m_linhas(l)
    {
    }
    QVariant de(int linha, int coluna) const
    {
        // An absent column reads as an empty value instead of indexing outside the list. The row
        // is widened before multiplying so that a long listing cannot overflow int.
        return coluna < 0 ? QVariant() : m_linhas.valores.at(qsizetype(linha) * largura + coluna);
    }
    QString texto(int linha, int coluna) const { return textoDoValor(de(linha, coluna)).trimmed(); }
    Decimal dinheiro(int linha, int coluna) const { return decimalDoValor(de(linha, coluna)); }

    int largura, vencimento, nome, fantasia, cliente, documento, nossoNumero, situacao, emissao, pagamento, valor,
        recebido;

private:
    const LinhasRelatorio& m_linhas;
};

QString linhaReceber(const ColunasReceber& c, int i)
{
    // The trade name comes first and the registered name only replaces an empty one.
    QString nome = c.texto(i, c.fantasia);
    if (nome.isEmpty())
        nome = c.texto(i, c.nome);
    const QString cliente
        = zerosSemCorteReceber(Somente_Numeros_Zeros(c.texto(i, c.cliente), 0), kLarguraClienteReceber);
    // A longer code shortens the name by the same amount: 12345 has five digits, so the name gets
    // 46 columns and 46 + 1 + 5 is still 52.
    const int larguraNome = kLarguraNomeReceber - int(cliente.size() - kLarguraClienteReceber);
    return Alinha_Esquerda(nome, larguraNome) + u'-' + cliente + u' ' + Alinha_Esquerda(c.texto(i, c.documento), 17)
        + u' ' + Alinha_Esquerda(c.texto(i, c.nossoNumero), 13) + u' '
        + (c.texto(i, c.situacao) == QLatin1String("Q") ? QStringLiteral("Quit") : QStringLiteral("Aber")) + u' '
        + dataCurtaReceber(c.de(i, c.emissao)) + u' ' + dataCurtaReceber(c.de(i, c.vencimento)) + u' '
        + dataCurtaReceber(c.de(i, c.pagamento)) + u' '
        + valorReceber(c.dinheiro(i, c.valor), QStringLiteral("#####0.00"), 9) + u' '
        + valorReceber(c.dinheiro(i, c.recebido), QStringLiteral("######0.00"), 10);
}

// The page, its header and the line protocol: a line goes at the current line, the line moves on and the
// page breaks at the footer.
class PaginasReceber {
public:
    // Stores a reference to the header data, because every page turn prints from it again; that
    // data must outlive this object. The page is configured here, before anything can be printed.
    explicit PaginasReceber(const CabecalhoReceberTexto& c)
        : m_c(c)
    {
        Configura_RDprint(r, kLinhasPaginaReceber, 9999, kColunasReceber, TamanhoPadrao::S17cpp);
    }

    void cabecalho()
    {
        Imprime_Cabecalho_RDprint(
            0, QStringLiteral("*** CONTAS A RECEBER ***"), m_c.filial, { Filtro_Receber_Texto(m_c) }, r);
    }
    // Prints at the current line without moving it, so several pieces can share a line. A coluna
    // of 0 means the report's own starting column.
    void imprime(const QString& texto, const QString& estilo, int coluna = 0)
    {
        Imp_RDprint(r, QStringLiteral("TXT"), false, estilo, QStringLiteral("COMP17"), r.iLinhaRelatorio,
            coluna > 0 ? coluna : r.iColunaRelatorio, texto, {}, 999);
    }
    void linha(const QString& texto, const QString& estilo)
    {
        // Lines skipped blank may have reached the footer: the page turns before anything is printed over it.
        quebra();
        imprime(texto, estilo);
        avanca();
    }
    void avanca()
    {
        ++r.iLinhaRelatorio;
        quebra();
    }
    void quebra()
    {
        // The header is printed only when the check reports a page turn. The first page gets no
        // header this way, so Compoe_Receber_Texto prints it explicitly.
        if (Verifica_Quebra_Pagina_RDprint(r, kLinhasPaginaReceber, kColunasReceber, 0, 0))
            cabecalho();
    }

    RelatorioTexto r;

private:
    const CabecalhoReceberTexto& m_c;
};

struct TotaisReceber {
    Decimal documentos, recebidos;
    void soma(const Decimal& documento, const Decimal& recebido)
    {
        documentos += documento;
        recebidos += recebido;
    }
};

void subtotalReceber(PaginasReceber& p, const QDate& vencimento, const TotaisReceber& grupo)
{
    // The break is tested once before both pieces, so the label and its amounts land on the same
    // page and line; only then does the line advance.
    p.quebra();
    p.imprime(QStringLiteral("*** sub-total para o vencimento ") + vencimento.toString(QStringLiteral("dd/MM/yy")),
        kNormalReceber);
    p.imprime(valorReceber(grupo.documentos, QStringLiteral("######0.00"), 10) + u' '
            + valorReceber(grupo.recebidos, QStringLiteral("######0.00"), 10),
        kNegritoReceber, kColunaSubtotaisReceber);
    p.avanca();
    // Leaves a blank line without testing for the footer; the next linha or quebra does that
    // before printing.
    ++p.r.iLinhaRelatorio;
}

void abreGrupoReceber(PaginasReceber& p, const QDate& vencimento)
{
    p.linha(QStringLiteral(">>> Vencimento ") + vencimento.toString(QStringLiteral("dd/MM/yy")), kNegritoReceber);
    p.linha(reguaReceber(), kNormalReceber);
    p.linha(cabecalhoColunasReceber(), kNormalReceber);
    p.linha(reguaReceber(), kNormalReceber);
}

} // namespace

QString Filtro_Receber_Texto(const CabecalhoReceberTexto& c)
{
    // Indexed by ListarReceber. The last entry repeats "vencimento" because the overdue listing
    // also goes by due date.
    static const QString tipos[] = { QStringLiteral("pagamento"), QStringLiteral("vencimento"),
        QStringLiteral("emissão"), QStringLiteral("vencimento") };
    // The two parts are aligned to 67 and 70 columns, together the 137 of the page. Group codes
    // are padded to three digits, so 10 shows as 010.
    return Alinha_Esquerda(QStringLiteral("Período de ") + tipos[static_cast<int>(c.listar)] + QStringLiteral(" : ")
                   + c.dataInicial.trimmed() + QStringLiteral(" a ") + c.dataFinal.trimmed(),
               67)
        + Alinha_Esquerda(QStringLiteral("Grupo de clientes : ") + c.nomeGrupoInicial + u'-'
                + codigoGrupoReceber(c.grupoInicial) + QStringLiteral(" a ") + c.nomeGrupoFinal + u'-'
                + codigoGrupoReceber(c.grupoFinal),
            70);
}

RelatorioTexto Compoe_Receber_Texto(const LinhasRelatorio& linhas, const CabecalhoReceberTexto& cabecalho)
{
    PaginasReceber p(cabecalho);
    p.cabecalho();
    const ColunasReceber c(linhas);
    const QString estiloDetalhe = cabecalho.separadorLinhas ? QStringLiteral("SUBLINHADO") : kNormalReceber;
    // Rows before any due date (no date at all) open no group; they still count in the general total.
    QDate anterior;
    bool grupoAberto = false;
    TotaisReceber grupo, geral;
    for (int i = 0; i < linhas.quantidade(); ++i) {
        const QDate vencimento = c.de(i, c.vencimento).toDate();
        // Compares with the previous row only, so the same date opens another group if it returns
        // after a different one, as it can when the rows are sorted by client. A row without a
        // date that follows a dated one also opens a group, with an empty date in its heading.
        if (vencimento != anterior) {
            if (grupoAberto)
                subtotalReceber(p, anterior, grupo);
            abreGrupoReceber(p, vencimento);
            anterior = vencimento;
            // Must follow the sub-total, which prints these sums. It also clears what undated rows
            // at the start had added.
            grupo = {};
            grupoAberto = true;
        }
        p.linha(linhaReceber(c, i), estiloDetalhe);
        const Decimal valor = c.dinheiro(i, c.valor);
        const Decimal recebido = c.dinheiro(i, c.recebido);
        grupo.soma(valor, recebido);
        geral.soma(valor, recebido);
    }
    // The loop closes a group only when the next one begins, so the last is closed here. With no
    // rows, or only undated ones, there is none to close.
    if (grupoAberto)
        subtotalReceber(p, anterior, grupo);
    ++p.r.iLinhaRelatorio;
    // The line was just moved by hand to leave a blank, so the footer is tested before the total
    // is printed.
    p.quebra();
    p.imprime(QStringLiteral("T O T A L   G E R A L   (PARA O PERIODO)                                   Vr Doc. >>> ")
            + valorReceber(geral.documentos, QStringLiteral("#,###,###,##0.00"), 16)
            + QStringLiteral("     Vr Rece. >>> ")
            + valorReceber(geral.recebidos, QStringLiteral("#,###,###,##0.00"), 16),
        kNegritoReceber);
    Imprime_Rodape_RDprint(p.r, kLinhasPaginaReceber, kColunasReceber, 0, 0);
    p.r.fechar();
    // The footer and fechar come first because p.r is emptied here. A member is not moved
    // implicitly on return, hence the explicit move.
    return std::move(p.r);
}

} // namespace pellurix::relatorios
