/*
 * Builds the SQL and the fixed texts of the bank reports: pre-dated and returned cheques, cheques
 * to issue, cheque copies and bank movements. Nothing is executed here; each query function
 * returns a ConsultaRelatorio with the statement and its values. The values are bound by position,
 * so they must be added in the same order as the question marks appear in the text. The remaining
 * functions turn filters and status letters into titles and labels.
 */
#include "reports/bank/ConsultasBancarias.h"

#include "finance/cash/ChequesImprimir.h"
#include "shared/numeros/Extenso.h"

namespace pellurix::relatorios {
namespace {

// Adds a range that includes both ends. It starts with "and", so the statement must already have a
// WHERE, which is why the queries using it begin with "where 1 = 1". The expression goes into the
// SQL as it is and must come from the code, never from typed text; only the two limits are bound.
void entre(ConsultaRelatorio& c, const QString& expressao, const QVariant& inicial, const QVariant& final)
{
    c.sql += QStringLiteral(" and ") + expressao + QStringLiteral(" between ? and ?");
    c.valores << inicial << final;
}

// Returns an empty text for all cheques, otherwise a condition such as " and C.SITUACAO = 'B'".
// The letter for settled cheques is a parameter because it differs by table: B in CHEQ_PRE and Q
// in CHEQ_DEV. Open ones are A in both.
QString situacaoCheques(SituacaoCheque s, const QString& alias, QChar baixado)
{
    if (s == SituacaoCheque::Todos)
        return {};
    return QStringLiteral(" and ") + alias + QStringLiteral(".SITUACAO = '")
        + (s == SituacaoCheque::Abertos ? QChar('A') : baixado) + QLatin1Char('\'');
}

// Codes of integer columns go as numbers (the screens check them first).
QVariant codigo(const QString& texto)
{
    // A text that is not an integer is still bound, trimmed, so the number of values keeps
    // matching the question marks.
    const auto numero = Codigo_Inteiro(texto);
    return numero ? QVariant(*numero) : QVariant(texto.trimmed());
}

// Cheque numbers are stored as twelve-digit texts and compared as texts.
QString numeroCheque(const QString& texto)
{
    // The fixed width makes text order follow number order: 000000000099 comes before
    // 000000000100, whereas 99 would come after 100. A text that cannot be converted is used as
    // typed.
    return Numero_Cheque_12(texto).value_or(texto);
}

} // namespace

ConsultaRelatorio Consulta_Cheq_Pre(const FiltroCheqPre& f)
{
    ConsultaRelatorio c;
    // Inner joins: a cheque whose client or supplier code has no match in the joined table is left
    // out of the report.
    c.sql = QStringLiteral(
        "select C.NUMERO_CHEQ, C.EMITENTE, C.OBS, C.FONE1, C.NUMERO_BANCO, C.AGENCIA, FO.NOME as NOMEFORNEC, "
        "CLI.NOME as NOMECLIENTE, C.DATA_ENTRADA, C.BAIXA, C.VALOR_CHEQ, C.DATA_DEPOSITO, C.SITUACAO, C.CPF_CGC "
        "from CHEQ_PRE C join CLIENTES CLI on CLI.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
        "join FORNECE FO on FO.CODIGO = C.CODIGO_FORNEC where 1 = 1");
    // Indexed by the value of DataCheqPre, so the order must follow the enumeration, as must
    // listagens in Subtitulo_Cheq_Pre. The chosen column serves both the period and the default
    // order.
    static const QString colunas[] = { QStringLiteral("C.BAIXA"), QStringLiteral("C.DATA_DEPOSITO"),
        QStringLiteral("C.DATA_ENTRADA") };
    const QString& colunaData = colunas[static_cast<int>(f.data)];
    entre(c, colunaData, f.periodo.inicial, f.periodo.final);
    c.sql += situacaoCheques(f.situacao, QStringLiteral("C"), QChar('B'));
    // Only the first code decides whether the range applies; once it is filled, the last one is
    // bound even if blank. The supplier range below works the same way.
    if (!f.clienteInicial.trimmed().isEmpty())
        entre(c, QStringLiteral("CLI.CODIGO_CLIENTE"), codigo(f.clienteInicial), codigo(f.clienteFinal));
    if (!f.fornecedorInicial.trimmed().isEmpty())
        entre(c, QStringLiteral("FO.CODIGO"), codigo(f.fornecedorInicial), codigo(f.fornecedorFinal));
    // The key makes the order of cheques of one day (or one client) the same on every output.
    c.sql += QStringLiteral(" order by ") + (f.ordenarPorCliente ? QStringLiteral("C.CODIGO_CLIENTE") : colunaData)
        + QStringLiteral(", C.CHAVE_CHEQ_PRE");
    return c;
}

QString Subtitulo_Cheq_Pre(DataCheqPre data, SituacaoCheque situacao, const QString& dataInicial,
    const QString& dataFinal)
{
    static const QString listagens[] = { QStringLiteral("por data de baixa - "),
        QStringLiteral("por data de vencimento - "), QStringLiteral("por período de caixa - ") };
    // Indexed by SituacaoCheque in the order open, settled, all. The spaces and dashes belong to
    // the joined text, so each entry has to keep its own.
    static const QString situacoes[] = { QStringLiteral(" Cheques em aberto - "),
        QStringLiteral(" Cheques quitados  - "), QStringLiteral(" Todos os Cheques  - ") };
    return listagens[static_cast<int>(data)] + situacoes[static_cast<int>(situacao)] + dataInicial
        + QStringLiteral(" a ") + dataFinal + QLatin1Char('.');
}

// The comparison is exact, without trimming; any other letter, or a blank, gives an empty label.
QString Nome_Status_Cheq_Pre(const QString& situacao)
{
    if (situacao == QLatin1String("A"))
        return QStringLiteral("Aberto");
    if (situacao == QLatin1String("B"))
        return QStringLiteral("Baixado");
    return {};
}

ConsultaRelatorio Consulta_Cheques_Por_Dia(const Periodo& periodo)
{
    ConsultaRelatorio c;
    // One row for each deposit date that has cheques. There is no filter by status, so open and
    // settled cheques are added together.
    c.sql = QStringLiteral("select C.DATA_DEPOSITO, sum(C.VALOR_CHEQ) as TOTAL_DIA from CHEQ_PRE C where 1 = 1");
    entre(c, QStringLiteral("C.DATA_DEPOSITO"), periodo.inicial, periodo.final);
    c.sql += QStringLiteral(" group by C.DATA_DEPOSITO order by C.DATA_DEPOSITO");
    return c;
}

ConsultaRelatorio Consulta_Cheq_Dev(const FiltroCheqDev& f)
{
    ConsultaRelatorio c;
    c.sql = QStringLiteral("select * from CHEQ_DEV C where 1 = 1");
    entre(c, QStringLiteral("C.DATA_DEVOLUCAO"), f.periodo.inicial, f.periodo.final);
    c.sql += situacaoCheques(f.situacao, QStringLiteral("C"), QChar('Q'));
    // The CPF or CNPJ limits are compared as given, while client codes go through codigo to be
    // bound as numbers. Any other selection adds no condition and lists all clients.
    if (f.selecao == SelecaoClienteDev::CpfCnpj)
        entre(c, QStringLiteral("C.CPF_CGC"), f.inicial, f.final);
    else if (f.selecao == SelecaoClienteDev::Codigo)
        entre(c, QStringLiteral("C.CODIGO_CLIENTE"), codigo(f.inicial), codigo(f.final));
    // ORDEM settles ties between cheques with the same issuer or return date.
    c.sql += f.ordenarPorEmitente ? QStringLiteral(" order by C.EMITENTE, C.ORDEM")
                                  : QStringLiteral(" order by C.DATA_DEVOLUCAO, C.ORDEM");
    return c;
}

QString Periodo_Cheq_Dev(SituacaoCheque situacao, const QString& dataInicial, const QString& dataFinal)
{
    // Same index order as situacoes in Subtitulo_Cheq_Pre, with different wording for each status.
    static const QString textos[] = { QStringLiteral("Cheques em aberto - Periodo : "),
        QStringLiteral("Cheques quitados - Periodo : "), QStringLiteral("Clientes e Emitentes - Periodo : ") };
    return textos[static_cast<int>(situacao)] + dataInicial + QStringLiteral(" á ") + dataFinal;
}

ConsultaRelatorio Consulta_Cheques_Emitir(const QString& chequeInicial, const QString& chequeFinal,
    const QString& contaInicial, const QString& contaFinal, StatusChequeEmitir status)
{
    ConsultaRelatorio c;
    c.sql = QStringLiteral("select * from CH_IMP where 1 = 1");
    // The cheque range is added before the account range, and each call adds its own two values,
    // which keeps the positions aligned.
    entre(c, QStringLiteral("NUMERO_CHEQUE"), numeroCheque(chequeInicial), numeroCheque(chequeFinal));
    entre(c, QStringLiteral("NUMERO_CONTA"), contaInicial, contaFinal);
    // Indexed by StatusChequeEmitir, in step with titulos in Titulo_Cheques_Emitir. The last
    // choice still leaves out rows whose STATUS is null.
    static const QString condicoes[] = { QStringLiteral(" and STATUS = 'U'"), QStringLiteral(" and STATUS = 'D'"),
        QStringLiteral(" and STATUS is not null") };
    c.sql += condicoes[static_cast<int>(status)] + QStringLiteral(" order by NUMERO_CHEQUE");
    return c;
}

QString Titulo_Cheques_Emitir(StatusChequeEmitir status)
{
    static const QString titulos[] = { QStringLiteral("Selecionado cheques emitidos"),
        QStringLiteral("Selecionado cheques a emitidos"), QStringLiteral("Selecionado Todos") };
    return titulos[static_cast<int>(status)];
}

ConsultaRelatorio Consulta_Copia_Cheques(const QString& chequeInicial, const QString& chequeFinal,
    const QString& conta)
{
    ConsultaRelatorio c;
    // Left joins keep a cheque that has no payment lines, supplier or bank. A cheque with several
    // lines in COPIA_CHQ comes out once per line, and distinct removes identical rows.
    c.sql = QStringLiteral(
        "select distinct B.NOME as NOMEBANCO, F.NOME as FORNECEDOR, P.NUMERO_DUPLIC, P.VCTO_DUPLIC, "
        "P.VALOR_DUPLIC, P.DESCRICAO_PGTO, CH.* from CH_IMP CH "
        "left join COPIA_CHQ P on P.NUMERO_CHEQUE = CH.NUMERO_CHEQUE "
        "left join FORNECE F on F.CODIGO = P.CODIGO_FORNECEDOR "
        "left join BANCOS B on B.CODIGO = CH.CODIGO_BANCO where CH.NUMERO_CHEQUE between ? and ? "
        "and CH.NUMERO_CONTA = ? order by CH.NUMERO_CHEQUE, P.NUMERO_DUPLIC");
    // The numbers are bound as received, without numeroCheque, so the caller has to pass them in
    // the stored twelve-digit form.
    c.valores << chequeInicial << chequeFinal << conta;
    return c;
}

ExtensoCopia Extenso_Copia(const Decimal& valor)
{
    const QString palavras = ValorPorExtenso(valor);
    const QString texto = QLatin1Char('(') + palavras + QLatin1Char(')');
    // Exactly one of the two fields is filled. The limit counts the words without the parentheses:
    // 31 characters still go to the first field, as 33 with them, and 32 go to the second.
    if (palavras.size() <= 31)
        return { texto, {} };
    return { {}, texto };
}

ConsultaRelatorio Consulta_Mov_Banc(const Periodo& periodo, const QString& conta)
{
    ConsultaRelatorio c;
    // The inner join leaves out movements whose account is not in CTA_BAN.
    c.sql = QStringLiteral("select M.*, C.CODIGO_BANCO, C.NUMERO_CONTA as NUMERO_CONTA_1 from MOV_BANC M "
                           "join CTA_BAN C on C.NUMERO_CONTA = M.NUMERO_CONTA where 1 = 1");
    entre(c, QStringLiteral("M.DATA_LCTO"), periodo.inicial, periodo.final);
    c.sql += QStringLiteral(" and C.NUMERO_CONTA = ? order by M.DATA_LCTO, M.CHAVE_MOV_BANC");
    // Added after the period because its question mark comes last in the statement.
    c.valores << conta;
    return c;
}

QString Subtitulo_Mov_Banc(const QString& dataInicial, const QString& dataFinal, const QString& banco,
    const QString& conta)
{
    return QStringLiteral("Ordem por data - Movimento bancário  - Período : ") + dataInicial + QStringLiteral(" a ")
        + dataFinal + QStringLiteral(" - Banco : ") + banco + QStringLiteral(" - Conta : ") + conta;
}

QString Nome_Status_Mov_Banc(const QString& situacao)
{
    // Everything other than AB, including a blank status, is labelled as cleared.
    return situacao.trimmed() == QLatin1String("AB") ? QStringLiteral("Aberto") : QStringLiteral("Compensado");
}

QString Nome_Debito_Credito(const QString& debitoCredito)
{
    // Exact, untrimmed comparison; a value other than D or C gives an empty label.
    if (debitoCredito == QLatin1String("D"))
        return QStringLiteral("Debito");
    if (debitoCredito == QLatin1String("C"))
        return QStringLiteral("Credito");
    return {};
}

} // namespace pellurix::relatorios
