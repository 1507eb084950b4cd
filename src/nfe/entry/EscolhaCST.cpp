/*
 * Builds the grid from which the CST or CSOSN of a CFOP is chosen, and applies or cancels the
 * choice. Carrega_Grade_Operacao walks a fixed code table, narrows it by the nature's suggestions
 * and by the recipient, marks a proposed code and sets the current row. That grid is then handed
 * to Confirma_CST_CSOSN, which writes the current row's code into the item editor, while
 * Cancela_CST_CSOSN backs out. Both share the panel flags of nota.paineis and branch on
 * nota.pagina, because on the first two wizard pages the choice also settles the CFOP and the next
 * step. The fiscal-coupon test and the IPI rule at the end stand apart from the grid.
 */
#include "nfe/entry/EscolhaCST.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/AssistenteInicioCFOP.h"
#include "nfe/entry/ColunasCadastroNF.h"
#include "nfe/entry/CompatibilidadeCST.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>
#include <span>

namespace pellurix::nfe {

namespace {

// Codes are plain ASCII and descriptions hold accented UTF-8 text, which is why the loader reads
// the first with fromLatin1 and the second with fromUtf8.
struct CodigoFixo {
    const char* codigo;
    const char* descricao;
};

// The order here is the order of the grid's rows, since the loader walks the table from top to
// bottom.
constexpr CodigoFixo kCSOSN[] = {
    { "101", "TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO" },
    { "102", "TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO" },
    { "103", "ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA" },
    { "201",
        "TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO "
        "TRIBUTÁRIA" },
    { "202",
        "TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO "
        "TRIBUTÁRIA" },
    { "203",
        "ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO "
        "TRIBUTÁRIA" },
    { "300", "IMUNE" },
    { "400", "NÃO TRIBUTADA PELO SIMPLES NACIONAL" },
    { "500", "ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO" },
    { "900", "OUTROS" },
};

// Two digits only: the goods origin is not part of these codes and is put in front when the choice
// is confirmed.
constexpr CodigoFixo kCST[] = {
    { "00", "TRIBUTADA INTEGRALMENTE" },
    { "10", "TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA" },
    { "20", "COM REDUÇÃO DE BASE DE CÁLCULO" },
    { "30", "ISENTO OU NÃO TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA" },
    { "40", "ISENTO" },
    { "41", "NÃO TRIBUTADA" },
    { "50", "COM SUSPENSÃO" },
    { "51", "COM DIFERIMENTO" },
    { "60", "ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA" },
    { "70", "COM REDUÇÃO DE BASE CÁLCULO E COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA" },
    { "90", "OUTRAS" },
};

// Turns a stored list such as "|00|20|" into "00/20" for display. The first and last characters
// are dropped whatever they are, and text shorter than two characters gives an empty string.
QString barras(const QString& lista)
{
    QString texto = lista.size() >= 2 ? lista.mid(1, lista.size() - 2) : QString();
    return texto.replace(QLatin1Char('|'), QLatin1Char('/'));
}

// The product's own code for a sale CFOP that is its default CFOP.
QString propostaDoProduto(const NotaEntrada& nota, const QString& cfop)
{
    // Without a product, or for a CFOP that is no sale, there is no proposal and the caller falls
    // back to the nature's suggestion.
    const QString produto = nota.editor.codigo.trimmed();
    if (produto.isEmpty() || !Natureza_E_Venda(cfop))
        return {};
    // Both sides of the comparison pass through Cfop_Armazenado, so the CFOP on screen and the
    // product's column are compared in the same form. Matching either default, inside or outside
    // the state, is enough.
    const QString chave = Cfop_Armazenado(cfop);
    if (chave != Cfop_Armazenado(Coluna_Produto(produto, "CFOP_PADRAO_PARA_DENTRO"))
        && chave != Cfop_Armazenado(Coluna_Produto(produto, "CFOP_PADRAO_PARA_FORA")))
        return {};
    // The side is taken from the CFOP itself, not from which of the two defaults matched.
    const bool dentro = CFOP_Dentro_Estado(cfop);
    if (Config_CRT_Simples())
        return Coluna_Produto(produto, dentro ? "CSOSN_PARA_DENTRO" : "CSOSN_PARA_FORA");
    // The product's CST carries the goods origin as its first digit, so "060" is cut to "60" to
    // match the two-digit codes of the grid. The CSOSN above is used whole.
    return Coluna_Produto(produto, dentro ? "CST_PARA_DENTRO" : "CST_PARA_FORA").mid(1, 2);
}

} // namespace

// The comparison is exact, so callers trim first. The answer is -1 when the code is not among the
// rows, which also happens when a filter left it out.
int GradeOperacao::indiceDe(const QString& codigo) const
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).codigo == codigo)
            return i;
    return -1;
}

QString Tipo_Codigo_Operacao(const NotaEntrada& nota)
{
    return Regime_Simples(nota) ? QStringLiteral("CSOSN") : QStringLiteral("CST");
}

QString CFOP_Da_Escolha(const NotaEntrada& nota)
{
    // On the wizard pages the CFOP in edCFOP wins, and edCFOPSug counts only while the first is
    // blank. Confirma_CST_CSOSN applies the same preference, so the grid and the applied CFOP
    // agree.
    if (nota.pagina == PaginaPasso1 || nota.pagina == PaginaPasso2)
        return nota.botoes.edCFOP.trimmed().isEmpty() ? nota.botoes.edCFOPSug.trimmed() : nota.botoes.edCFOP.trimmed();
    return nota.editor.cfop.trimmed();
}

GradeOperacao Carrega_Grade_Operacao(const NotaEntrada& nota, const QString& tipo, bool somenteSugeridos)
{
    // Held until the function returns, so it spans all the database lookups below.
    const CursorOcupado ampulheta;
    const bool csosn = tipo == QLatin1String("CSOSN");
    GradeOperacao g;
    g.tipo = tipo;
    g.cfop = CFOP_Da_Escolha(nota);
    g.titulo = QStringLiteral("Escolha o ") + tipo + QStringLiteral(" para o CFOP ") + g.cfop;
    const QString sugestao = Coluna_Natureza(g.cfop, csosn ? "CSOSN_SUGESTAO" : "CST_ICMS_SUGESTAO");
    const QString validacao = Coluna_Natureza(g.cfop, csosn ? "CSOSN_VALIDACAO" : "CST_ICMS_VALIDACAO");
    // An empty filter means no restriction. That covers both the full view and a nature without
    // suggestions, so a CFOP with nothing configured still offers codes.
    const QStringList filtro = somenteSugeridos ? Codigos_Da_Lista(sugestao) : QStringList();
    const bool itens = nota.pagina == PaginaItens;
    const QString doEditor = csosn ? nota.editor.csosn.trimmed() : nota.editor.cst.trimmed();
    // A blank recipient does not count as one without state registration: the document must be
    // filled in and the registration empty.
    const bool semIE = !nota.cab.cnpjCpf.trimmed().isEmpty() && nota.cab.inscEstRg.trimmed().isEmpty();
    for (const CodigoFixo& fixo : csosn ? std::span<const CodigoFixo>(kCSOSN) : std::span<const CodigoFixo>(kCST)) {
        const QString codigo = QString::fromLatin1(fixo.codigo);
        bool oferecido = filtro.isEmpty() || filtro.contains(codigo);
        // Applies only to the suggested view; the full view keeps these codes. The lookup stands
        // last in the condition, so it runs only for codes that passed the filter and a recipient
        // without registration.
        if (oferecido && somenteSugeridos && semIE
            && MostraCampo_Txt(
                   QStringLiteral("CSOSN_CST"), QStringLiteral("CODIGO"), codigo, QStringLiteral("TIPO_CTB"))
                    .trimmed()
                == QLatin1String("CTB"))
            oferecido = false;
        if (itens && doEditor == codigo)
            oferecido = true;
        if (!oferecido)
            continue;
        CodigoOperacao linha;
        linha.codigo = codigo;
        linha.descricao = QString::fromUtf8(fixo.descricao);
        const ColunasCodigo colunas = Colunas_Codigo_Operacao(tipo, codigo, g.cfop);
        linha.sugerido = colunas.sugerido;
        linha.compativel = colunas.compativel;
        linha.destinatario = colunas.destinatario;
        g.linhas << linha;
    }
    g.legendaFiltro = QStringLiteral(" Sugeridos ");

    // The proposal: the product's own code on the items page, else the nature's first suggestion.
    const QString cfopProposta = itens && !nota.editor.cfop.trimmed().isEmpty() ? nota.editor.cfop.trimmed() : g.cfop;
    // Only the items page has a product in the editor to take a proposal from; elsewhere the
    // nature's list decides alone.
    const QString proposta = itens ? propostaDoProduto(nota, cfopProposta) : QString();
    int marcada = proposta.isEmpty() ? -1 : g.indiceDe(proposta);
    // Also reached when the product has a code but the filters left it out of the grid. Only the
    // first suggestion is tried: if that one is missing from the rows, nothing is marked.
    if (marcada < 0) {
        const QStringList sugeridos = Codigos_Da_Lista(sugestao);
        marcada = sugeridos.isEmpty() ? -1 : g.indiceDe(sugeridos.first());
    }
    if (marcada >= 0) {
        g.linhas[marcada].tipo = QStringLiteral("V");
        g.legendaFiltro = QStringLiteral(" Sugeridos CFOP ") + g.cfop + QLatin1Char(' ');
    }

    // The code most used with the CFOP in authorised NFs of every branch.
    QSqlQuery q = Executa_Select(csosn
            ? QStringLiteral("SELECT VI.CSOSN CODIGO, COUNT(VI.CHAVE_TABELA) AS QTDE  FROM VEN_ITENS VI   JOIN "
                             "VEN_BASIC V ON V.CHAVE_TABELA = VI.CHAVE_TABELA    JOIN VEN_NF N ON (N.chave_tabela = "
                             "V.chave_tabela and n.CRT = '1')   WHERE V.TIPO_DOC = 'NF'    AND N.STATUS_NF = '100'   "
                             "AND VI.CFOP_ITENS = ?  GROUP BY 1   ORDER BY 2 DESC ")
            : QStringLiteral("SELECT VI.SITUACAO_TRIB CODIGO, COUNT(VI.CHAVE_TABELA) AS QTDE  FROM VEN_ITENS VI  JOIN "
                             "VEN_BASIC V ON V.CHAVE_TABELA = VI.CHAVE_TABELA   JOIN VEN_NF N ON (N.chave_tabela = "
                             "V.chave_tabela and n.CRT <> '1')  WHERE V.TIPO_DOC = 'NF'   AND N.STATUS_NF = '100'   "
                             "AND VI.CFOP_ITENS = ? GROUP BY 1  ORDER BY 2 DESC "),
        { g.cfop });
    // The query sorts by count in descending order, so its first row is the most used code. No row
    // at all gives the second message.
    g.estatistica = q.next() ? QStringLiteral("IMPORTANTE: O ") + tipo + QStringLiteral(" mais utilizado para o CFOP ")
            + g.cfop + QStringLiteral(" nas NFs validadas foi ") + textoDoCampo(q, 0).trimmed()
                             : t("IMPORTANTE: Ainda não foi emitida nenhuma NF com o CFOP ") + g.cfop;
    g.legendaFiltro = QStringLiteral(" Sugeridos CFOP ") + g.cfop + QLatin1Char(' ');
    g.rotuloEdicao = doEditor.isEmpty() ? QStringLiteral("Inserindo ") + tipo
                                        : QStringLiteral("Inserindo / Editando ") + tipo + QLatin1Char(' ') + doEditor;
    g.rotuloListas = QStringLiteral("A tabela de CFOPs sugere ") + tipo + QLatin1Char(' ') + barras(sugestao)
        + QStringLiteral(" e valida com ") + barras(validacao);

    // The grid stands on the editor's code, else on the proposal.
    if (nota.bClonandoNF && nota.pagina < PaginaItens && !nota.itens.isEmpty()) {
        const ItemNF& atual = nota.itens.first();
        g.atual = g.indiceDe(csosn ? atual.CSOSN.trimmed() : atual.SITUACAO_TRIB.trimmed());
    } else {
        g.atual = g.indiceDe(doEditor);
    }
    // May still be -1 when there is no proposal either. Confirma_CST_CSOSN tests for that before
    // reading a row.
    if (g.atual < 0)
        g.atual = marcada;
    return g;
}

void Confirma_CST_CSOSN(NotaEntrada& nota, ServicosEntradaNF& servicos, const GradeOperacao& grade)
{
    PaineisAssistenteNF& p = nota.paineis;
    // The grid may have no current row; the editor then keeps the code it had.
    if (grade.atual >= 0 && grade.atual < grade.linhas.size()) {
        const QString codigo = grade.linhas.at(grade.atual).codigo;
        if (grade.tipo == QLatin1String("CSOSN")) {
            // Compared before the assignment below, otherwise the old code would be lost and the
            // flag would always be false.
            nota.editor.cstAlterado = codigo != nota.editor.csosn;
            nota.editor.csosn = codigo;
            p.csosnEscolhido = codigo;
            nota.botoes.codigoAssistente = codigo;
        } else {
            // The chosen situation with the item's own goods origin (an imported product stays imported).
            const QString origem = nota.editor.origem.trimmed().left(1);
            // The origin is the first character of the editor's field, with "0" when it is blank:
            // origin "1" and code "60" give "160", a blank origin gives "060".
            const QString cst = (origem.isEmpty() ? QStringLiteral("0") : origem) + codigo;
            nota.editor.cstAlterado = cst != nota.editor.cst;
            nota.editor.cst = cst;
            p.csosnEscolhido = cst;
            nota.botoes.codigoAssistente = QStringLiteral("CST: ") + cst;
        }
        // The CST/CSOSN of the grid changed: the items will be checked again.
        p.itensValidadosNatOper = false;
    }
    p.painelOperacao = false;
    p.painelAberto = false;
    // Outside the first two wizard pages the choice ends here: no CFOP to apply and no step to
    // advance.
    const bool assistente = nota.pagina == PaginaPasso1 || nota.pagina == PaginaPasso2;
    if (!assistente)
        return;
    // Must run while painelCFOP and painelSugestao still tell that the choice came from a CFOP
    // panel; both are cleared just below.
    if (p.painelCFOP || p.painelSugestao)
        Aplica_CFOP_Assistente(
            nota, servicos, nota.botoes.edCFOP.trimmed().isEmpty() ? nota.botoes.edCFOPSug : nota.botoes.edCFOP);
    // inicioPorCFOP keeps the fact that the wizard was started from the CFOP panel after the
    // panel's own flag is gone.
    if (p.painelCFOP) {
        p.inicioPorCFOP = true;
        p.painelCFOP = false;
    }
    p.painelSugestao = false;
    if (p.devolucaoVisivel) {
        p.devolucaoVisivel = false;
        nota.tagPagina = 1;
    }
    // Set before the wizard advances, so it holds the page as it stood before the move.
    nota.tagPagina = nota.pagina;
    Avanca_Passo_Assistente(nota, servicos);
}

void Cancela_CST_CSOSN(NotaEntrada& nota)
{
    PaineisAssistenteNF& p = nota.paineis;
    p.painelOperacao = false;
    p.painelAberto = false;
    // Relies on the order of the page values: past the third step only the panel closes, and the
    // code chosen earlier stays.
    if (nota.pagina > PaginaPasso3)
        return;
    p.csosnEscolhido.clear();
    // The suggested CFOP is cleared so that it has to be picked again in the reopened panel. On
    // the first step edCFOP keeps its text.
    if (nota.pagina == PaginaPasso2) {
        nota.botoes.edCFOPSug.clear();
        p.painelSugestao = true;
        p.painelAberto = true;
    } else if (nota.pagina == PaginaPasso1) {
        p.painelCFOP = true;
        p.painelAberto = true;
    }
}

bool NF_Referente_Cupom_Fiscal(const NotaEntrada& nota)
{
    // The items are tested first. The wizard's two fields are looked at as well because a CFOP can
    // be chosen there before any item exists.
    QStringList cfops;
    for (const ItemNF& item : nota.itens)
        cfops << item.CFOP_ITENS;
    if (Possui_Item_CFOP_Cupom_Fiscal(cfops))
        return true;
    for (const QString& cfop : { nota.botoes.edCFOP.trimmed(), nota.botoes.edCFOPSug.trimmed() })
        if (cfop == QLatin1String("5,929") || cfop == QLatin1String("6,929"))
            return true;
    return false;
}

CamposIPI Habilita_IPI_Pelo_CFOP(NotaEntrada& nota, const QString& cfop)
{
    CamposIPI campos;
    // A complete CFOP has five characters with its comma, as "5,102". While it is still being
    // typed the item is left alone and the fields stay enabled.
    if (cfop.trimmed().size() != 5)
        return campos;
    EditorItemNF& e = nota.editor;
    const bool venda = Natureza_E_Venda(cfop);
    if (Config_NF(QStringLiteral("Empresa-Industria")).trimmed() == QLatin1String("S")
        && Config_NF(QStringLiteral("Empresa-IPIVenda")).trimmed() == QLatin1String("S")) {
        // Fills only a zero rate, so a rate already entered survives a change of CFOP. The rate is
        // read for the issuing branch, and without a row it stays zero.
        if (!e.codigo.trimmed().isEmpty() && e.aliquotaIPI.isZero() && venda) {
            QSqlQuery q = Executa_Select(
                QStringLiteral(
                    "SELECT ALIQ_IPI_INTERNA FROM PRODUTOS_TRIB WHERE CODIGO_PRODUTO = ? AND CODIGO_FILIAL = ?"),
                { e.codigo.trimmed(), nota.cab.filialEmitente });
            if (q.next())
                e.aliquotaIPI = decimalDoCampo(q, 0);
        }
        // Leaves before the clearing below, so a company with both settings on "S" keeps its IPI
        // fields open for every CFOP.
        return campos;
    }
    if (venda) {
        // Code, rate and lock change together, so no rate remains behind fields the user can no
        // longer edit. A CFOP that is no sale changes nothing here.
        e.cstIPI = QStringLiteral("XX");
        e.aliquotaIPI = {};
        campos.habilitado = false;
    }
    return campos;
}

} // namespace pellurix::nfe
