/*
 * Leads the wizard from the destination of the operation to a confirmed CFOP.
 * Sugere_CFOP_Finalidade either asks for the destination, which Escolhe_Destino stores before
 * calling it again, or returns the grid built by Carrega_CFOPs_Sugeridos. Confirma_CFOP_Sugerido
 * then takes the typed CFOP or the grid's current row and applies it, while Cancela_CFOP_Sugerido
 * closes the panel and may go back to the destination. The steps share their state through
 * nota.paineis and nota.botoes: tagDestino holds the destination class, tagSugestao whether an
 * earlier proposal still counts, and edCFOPSug the text of the field.
 */
#include "nfe/entry/SugestaoCFOP.h"

#include "config/SugestoesCFOP.h"
#include "nfe/entry/AssistenteInicioCFOP.h"
#include "nfe/entry/NaturezaInclusaoNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>

namespace pellurix::nfe {

namespace {

// A function-local static is built on first use, so a screen can be registered at any point of the
// program's start.
TelaConfigCFOP& telaConfig()
{
    static TelaConfigCFOP tela;
    return tela;
}

// "5,102" from any CFOP notation; empty when it is none.
QString cfopTela(const QString& cfop)
{
    return Cfop_Armazenado(cfop).replace(QLatin1Char('.'), QLatin1Char(','));
}

// `cfop` must not be empty, since its first character is read at once; the callers drop blank
// codes beforehand. Destination 0 accepts every class, and a number outside 0 to 3 accepts none.
bool cabeNoDestino(const QString& cfop, int destino)
{
    const QChar d = cfop.at(0);
    switch (destino) {
    case 0:
        return true;
    case 1:
        return d == QLatin1Char('1') || d == QLatin1Char('5');
    case 2:
        return d == QLatin1Char('2') || d == QLatin1Char('6');
    case 3:
        return d == QLatin1Char('3') || d == QLatin1Char('7');
    default:
        return false;
    }
}

// Entries start with 1 to 3 and exits with 5 to 7. While the wizard has neither type, no CFOP
// fits, and a grid can then only start from the typed one. Like cabeNoDestino, it needs a CFOP
// that is not empty.
bool cabeNaOperacao(const NotaEntrada& nota, const QString& cfop)
{
    const int d = cfop.at(0).digitValue();
    if (nota.botoes.tipo == TipoNotaAssistente::Entrada)
        return d >= 1 && d <= 3;
    if (nota.botoes.tipo == TipoNotaAssistente::Saida)
        return d >= 5 && d <= 7;
    return false;
}

// A CFOP missing from NAT_OPER still gives a row, with its code and no texts, so a typed or much
// used CFOP is not lost from the grid.
CFOPSugerido linhaDaNatureza(const QString& cfop)
{
    CFOPSugerido linha;
    linha.codigo = cfop;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME, CLASSIFICACAO, OBSERVACAO FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { Cfop_Armazenado(cfop) });
    if (q.next()) {
        linha.descricao = textoDoCampo(q, 0).trimmed();
        linha.classificacao = textoDoCampo(q, 1);
        linha.observacao = textoDoCampo(q, 2);
    }
    return linha;
}

// The branch's NF items grouped by CFOP, most used first, as "5,102".
QStringList historicoCFOPs(const QString& sql, const QVariantList& valores)
{
    QStringList cfops;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        cfops << cfopTela(textoDoCampo(q, 0));
    return cfops;
}

} // namespace

// Both sides go through Cfop_Armazenado, so the notation of the code does not matter. The early
// return keeps text that is no CFOP from matching a row whose code is blank.
int GradeCFOPSugeridos::indiceDe(const QString& cfop) const
{
    const QString procurado = Cfop_Armazenado(cfop);
    if (procurado.isEmpty())
        return -1;
    for (int i = 0; i < linhas.size(); ++i)
        if (Cfop_Armazenado(linhas.at(i).codigo) == procurado)
            return i;
    return -1;
}

// Takes the ten NF with the highest keys and status 100, classes each by one of its items' CFOP
// and returns the class with the most: seven starting with 6 and three with 5 give 2. No NF, or a
// CFOP outside the three classes, gives 1.
int Destino_Mais_Usado()
{
    const CursorOcupado ampulheta;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "SELECT    CASE       WHEN SUBSTRING(CFOP FROM 1 FOR 1) IN ('1','5') THEN 'ESTADUAL'       WHEN "
        "SUBSTRING(CFOP FROM 1 FOR 1) IN ('2','6') THEN 'INTERESTADUAL'       WHEN SUBSTRING(CFOP FROM 1 FOR 1) IN "
        "('3','7') THEN 'EXTERIOR'    END AS DESTINO,    COUNT(CFOP) QTDE FROM (     SELECT FIRST 10 "
        "VB.CHAVE_TABELA,     (SELECT FIRST 1 VI.CFOP_ITENS FROM VEN_ITENS VI WHERE VI.CHAVE_TABELA = "
        "VB.CHAVE_TABELA) AS CFOP     FROM VEN_BASIC VB     JOIN VEN_NF VN ON (VB.CHAVE_TABELA = VN.CHAVE_TABELA AND "
        "VN.STATUS_NF = '100')     WHERE VB.TIPO_DOC = 'NF'     ORDER BY 1 DESC,2 ) GROUP BY 1 ORDER BY 2 DESC "));
    if (!q.next())
        return 1;
    const QString destino = textoDoCampo(q, 0).trimmed();
    if (destino == QLatin1String("INTERESTADUAL"))
        return 2;
    return destino == QLatin1String("EXTERIOR") ? 3 : 1;
}

QStringList Lista_CFOPs_Finalidade(const QString& finalidade)
{
    const CursorOcupado ampulheta;
    QStringList lista;
    const QStringList configurada = Le_Sugestoes_CFOP(finalidade);
    // A configured list settles the answer; the natures are read only when nothing is configured
    // for the purpose.
    if (!configurada.isEmpty()) {
        for (const QString& item : configurada)
            if (const QString cfop = cfopTela(item); !cfop.isEmpty())
                lista << cfop;
        return lista;
    }
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA FROM NAT_OPER WHERE SITUACAO = 'ATIVO' AND "
                                                "EMITE_NF = 'SIM' AND FINALIDADE = ?"),
        { finalidade });
    while (q.next())
        if (const QString cfop = cfopTela(textoDoCampo(q, 0)); !cfop.isEmpty())
            lista << cfop;
    return lista;
}

GradeCFOPSugeridos Carrega_CFOPs_Sugeridos(
    const NotaEntrada& nota, const QString& finalidade, int destino, const QString& cfopDigitado)
{
    const CursorOcupado ampulheta;
    GradeCFOPSugeridos grade;
    const QStringList lista = Lista_CFOPs_Finalidade(finalidade);
    for (const QString& cfop : lista)
        if (cabeNoDestino(cfop, destino) && cabeNaOperacao(nota, cfop))
            grade.linhas << linhaDaNatureza(cfop);
    // The typed CFOP joins without the destination and operation filters, so the operator's own
    // choice is offered even when it would not be proposed.
    if (const QString digitado = cfopTela(cfopDigitado); !digitado.isEmpty() && grade.indiceDe(digitado) < 0)
        grade.linhas << linhaDaNatureza(digitado);
    if (grade.linhas.isEmpty())
        return grade;
    // The last row, which is the typed CFOP when it was just added, becomes current. Its first
    // digit narrows the query below.
    grade.atual = grade.linhas.size() - 1;

    // First the CFOP this branch used most for the purpose (added when it is not configured).
    QString sql = QStringLiteral(
        "SELECT VI.CFOP_ITENS CFOP, COUNT(VI.CHAVE_TABELA) AS QTDE  FROM VEN_ITENS VI  JOIN VEN_BASIC V ON "
        "V.CHAVE_TABELA = VI.CHAVE_TABELA  JOIN VEN_NF N ON (N.CHAVE_TABELA = V.CHAVE_TABELA)  JOIN NAT_OPER NA ON "
        "(CAST(REPLACE(VI.CFOP_ITENS, ',', '.') AS NUMERIC(6,3)) = NA.CODIGO_NATUREZA AND        NA.FINALIDADE = ?");
    // The values must follow the order of the question marks: purpose, first digit when there is
    // one, branch.
    QVariantList valores { finalidade };
    const QString codigoAtual = grade.linhas.at(grade.atual).codigo;
    if (!codigoAtual.isEmpty()) {
        // With "5,102" current, only natures starting with 5 count. Each of the two branches
        // closes the parenthesis left open by the JOIN, so neither can be dropped alone.
        sql += QStringLiteral(" AND SUBSTRING(NA.CODIGO_NATUREZA FROM 1 FOR 1) = ?)");
        valores << codigoAtual.left(1);
    } else {
        sql += QStringLiteral(") ");
    }
    sql += QStringLiteral(" WHERE V.TIPO_DOC = 'NF'  AND V.FILIAL = ?  GROUP BY 1  ORDER BY 2 DESC  ");
    valores << nota.cab.filialEmitente;
    const QStringList daFinalidade = historicoCFOPs(sql, valores);
    // Only the top of the list matters, as the query sorts by use. The row is marked and made
    // current, and is added first if the grid lacks it.
    if (!daFinalidade.isEmpty() && !daFinalidade.first().isEmpty()) {
        int i = grade.indiceDe(daFinalidade.first());
        if (i < 0) {
            grade.linhas << linhaDaNatureza(daFinalidade.first());
            i = grade.linhas.size() - 1;
        }
        grade.linhas[i].tipo = QStringLiteral("V");
        grade.atual = i;
    }

    // Else the configured CFOP used most in the branch; the list is matched here, never joined into SQL.
    const QStringList usados = historicoCFOPs(
        QStringLiteral(" SELECT VI.CFOP_ITENS CFOP, COUNT(VI.CHAVE_TABELA) AS QTDE  FROM VEN_ITENS VI  JOIN VEN_BASIC "
                       "V ON V.CHAVE_TABELA = VI.CHAVE_TABELA  JOIN VEN_NF N ON (N.chave_tabela = V.chave_tabela)  "
                       "WHERE V.TIPO_DOC = 'NF'  AND V.FILIAL = ?  GROUP BY 1  ORDER BY 2 DESC "),
        { nota.cab.filialEmitente });
    const bool marcado = std::any_of(
        grade.linhas.cbegin(), grade.linhas.cend(), [](const CFOPSugerido& l) { return l.tipo == QLatin1String("V"); });
    if (!marcado) {
        // With no row marked by purpose, the first row becomes current instead of the last.
        grade.atual = 0;
        for (const QString& cfop : usados) {
            // `usados` comes most used first, so the first CFOP to pass every test gets the mark
            // and ends the search. The plain text comparison with `lista` works because both went
            // through cfopTela.
            if (cfop.isEmpty() || !lista.contains(cfop) || (destino != 0 && !cabeNoDestino(cfop, destino)))
                continue;
            if (const int i = grade.indiceDe(cfop); i >= 0) {
                grade.linhas[i].tipo = QStringLiteral("V");
                grade.maisUsadoVisivel = true;
                break;
            }
        }
    }
    return grade;
}

PassoSugestaoCFOP Sugere_CFOP_Finalidade(NotaEntrada& nota, bool perguntar)
{
    PassoSugestaoCFOP passo;
    PaineisAssistenteNF& p = nota.paineis;
    const QString estado = nota.cab.estado.trimmed().toUpper();
    const bool porCFOP = p.inicioPorCFOP && !nota.botoes.edCFOP.trimmed().isEmpty();
    if (porCFOP || !estado.isEmpty()) {
        p.painelDestino = false;
        // The recipient's state outranks the CFOP: "EX" is abroad, the company's own state is 1
        // and any other is 2. The CFOP decides only while the state is blank.
        if (!estado.isEmpty())
            p.tagDestino = estado == QLatin1String("EX") ? 3 : (estado == UF_Empresa(nota) ? 1 : 2);
        else if (const int d = Destino_Do_CFOP(nota.botoes.edCFOP); d == 1 || d == 2)
            p.tagDestino = d;
        else
            p.tagDestino = 3;
    } else if (perguntar) {
        passo.perguntarDestino = true;
        // The highlight must be worked out before tagDestino is cleared, as it may come from it;
        // max turns a destination not yet chosen into 1. The 0 stored next tells
        // Cancela_CFOP_Sugerido that the question was left unanswered.
        passo.destacado = nota.bFinalidadeAlterada ? Destino_Mais_Usado() : std::max(1, p.tagDestino);
        p.tagDestino = 0;
        p.painelDestino = true;
        p.painelAberto = true;
        return passo;
    }

    p.painelDestino = false;
    const QString finalidade = Finalidade_Do_Assistente(nota);
    Descricao_Finalidade(finalidade, passo.tituloFinalidade);
    const int destino = p.tagDestino == 1 || p.tagDestino == 2 ? p.tagDestino : 3;
    if (!nota.botoes.edCFOP.trimmed().isEmpty())
        nota.botoes.edCFOPSug = nota.botoes.edCFOP;
    // A changed purpose, or the -1 left by a cancelled panel, makes the earlier proposal void, so
    // it must not enter the new grid.
    if (nota.bFinalidadeAlterada || p.tagSugestao == -1)
        nota.botoes.edCFOPSug.clear();
    passo.grade = Carrega_CFOPs_Sugeridos(nota, finalidade, destino, nota.botoes.edCFOPSug);
    if (passo.grade.linhas.isEmpty())
        passo.semConfiguracao = t("Nenhum CFOP configurado.\nClique em configurar e informe os CFOPs mais comuns "
                                  "para esta finalidade. ");
    // The copy still selects the row after the field is cleared. A blank field makes
    // Confirma_CFOP_Sugerido take the grid's current row.
    const QString digitado = nota.botoes.edCFOPSug;
    if (nota.botoes.edCFOP.trimmed().isEmpty())
        nota.botoes.edCFOPSug.clear();
    if (const int i = passo.grade.indiceDe(digitado); i >= 0)
        passo.grade.atual = i;
    p.painelSugestao = true;
    p.painelAberto = true;
    return passo;
}

PassoSugestaoCFOP Escolhe_Destino(NotaEntrada& nota, int destino)
{
    nota.paineis.painelDestino = false;
    nota.paineis.tagDestino = destino;
    // The wizard counts from 0, so 1, 2 and 3 become 0, 1 and 2. `destino` must be at least 1, as
    // 0 would wrap to 255 in the quint8.
    nota.wizard.SetOperacaoDest(static_cast<quint8>(destino - 1));
    // With false the question is not repeated: a blank state leaves the destination just stored in
    // force.
    return Sugere_CFOP_Finalidade(nota, false);
}

ResultadoCFOPSugerido Confirma_CFOP_Sugerido(
    NotaEntrada& nota, ServicosEntradaNF& servicos, const GradeCFOPSugeridos& grade)
{
    QString cfop = nota.botoes.edCFOPSug.trimmed();
    const bool linhaValida = grade.atual >= 0 && grade.atual < grade.linhas.size();
    if (!cfop.isEmpty()) {
        if (cfop.size() < 5) {
            ExibeMsg(t("Defina um CFOP para iniciar a Nota Fiscal, ou então escolha outra opção."),
                t("Wizard - Começar por CFOP"), MsgInformacao);
            return ResultadoCFOPSugerido::Recusado;
        }
        // Five characters without the comma in second place pass only if a description was already
        // found for them; "5,102" passes here by its form.
        if (cfop.size() == 5 && cfop.at(1) != QLatin1Char(',') && nota.paineis.descricaoCFOP.isEmpty()) {
            ExibeMsg(t("Defina um CFOP válido."), t("Sugestão de CFOP"), MsgInformacao);
            return ResultadoCFOPSugerido::Recusado;
        }
    } else {
        if (!linhaValida) {
            ExibeMsg(t("Defina um CFOP para iniciar a Nota Fiscal, ou então escolha outra opção."),
                t("Wizard - Começar por CFOP"), MsgInformacao);
            return ResultadoCFOPSugerido::Recusado;
        }
        cfop = grade.linhas.at(grade.atual).codigo.left(5);
    }
    // The question appears only for a CFOP foreign to the purpose. It comes before the first write
    // to the NF, so a "Não" leaves everything as it was.
    if (!CFOP_Compativel_Finalidade(cfop, Finalidade_Do_Assistente(nota))
        && ExibeMsg(t("Deseja realmente iniciar a NF-e com o CFOP ") + cfop
                   + t("?||(RECOMENDADO: NÃO)||Você "
                       "selecionou um CFOP (")
                   + cfop + t(") não relacionado com ") + Descricao_Tipo_NF(nota, false, cfop) + QStringLiteral("."),
               t("CFOP NÃO INDICADO"), MsgPergunta)
            == RespNao)
        return ResultadoCFOPSugerido::Mantido;

    // Text longer than five characters gives way to the code of the current row, if there is one.
    // The three fields below then hold the same notation.
    const QString escolhido = cfopTela(cfop.size() == 5 || !linhaValida ? cfop : grade.linhas.at(grade.atual).codigo);
    nota.editor.cfop = escolhido;
    nota.botoes.edCFOP = escolhido;
    nota.botoes.edCFOPSug = escolhido;
    const int i = grade.indiceDe(escolhido);
    nota.paineis.descricaoCFOP = i >= 0 ? grade.linhas.at(i).descricao : linhaDaNatureza(escolhido).descricao;
    // A CFOP above zero, such as 5.102, leads on to the CST/CSOSN choice; "0,000" or a blank one
    // ends the step here.
    const bool escolherCodigo = Cfop_Armazenado(escolhido).toDouble() > 0;
    Aplica_CFOP_Assistente(nota, servicos, escolhido);
    // The panel flags come after Aplica_CFOP_Assistente, so these values are the ones that stand.
    // The 1 replaces a -1 left by a cancel, and the next proposal keeps the field.
    nota.paineis.painelSugestao = false;
    nota.paineis.tagSugestao = 1;
    nota.paineis.painelAberto = escolherCodigo;
    nota.paineis.painelOperacao = escolherCodigo;
    return escolherCodigo ? ResultadoCFOPSugerido::EscolherCodigo : ResultadoCFOPSugerido::Confirmado;
}

bool Cancela_CFOP_Sugerido(NotaEntrada& nota)
{
    PaineisAssistenteNF& p = nota.paineis;
    p.painelSugestao = false;
    const bool reabrir = nota.cab.estado.trimmed().isEmpty();
    p.painelDestino = reabrir;
    // The panel area stays open for the destination question or for the return panel, if that one
    // is showing.
    p.painelAberto = reabrir || p.devolucaoVisivel;
    // No destination was chosen, so the next Sugere_CFOP_Finalidade starts with an empty field.
    if (p.tagDestino == 0)
        p.tagSugestao = -1;
    return reabrir;
}

// Registering an empty function brings back the "not available" message of
// Configura_CFOPs_Sugeridos.
void definirTelaConfigCFOP(TelaConfigCFOP tela)
{
    telaConfig() = std::move(tela);
}

bool Configura_CFOPs_Sugeridos(const NotaEntrada& nota)
{
    if (!Verifica_Acesso(QStringLiteral("COP_EDIT"), true))
        return false;
    if (!telaConfig()) {
        ExibeMsg(t("A configuração dos CFOPs sugeridos ainda não está disponível nesta versão do sistema."),
            t("FUNÇÃO NÃO DISPONÍVEL"), MsgInformacao);
        return false;
    }
    // Same reading as in Sugere_CFOP_Finalidade: whatever is not 1 or 2 counts as abroad.
    const int tag = nota.paineis.tagDestino;
    telaConfig()({ Finalidade_Do_Assistente(nota), nota.botoes.tipo == TipoNotaAssistente::Entrada,
        tag == 1 || tag == 2 ? tag : 3 });
    return true;
}

} // namespace pellurix::nfe
