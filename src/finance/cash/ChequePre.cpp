/*
 * Reads, checks, writes and deletes the rows of CHEQ_PRE. A save passes through
 * Verifica_Cheque_Pre, which talks to the user and hands back the cheque in the form to be
 * written, then Escreve_Cheque_Pre, which searches for a duplicate again, and last escreve, which
 * updates or inserts according to the key. Grava_Cheque_Pre runs that chain in a unit of its own;
 * a caller with its own transaction has to run the checks first, because the writing step looks
 * only for duplicates. Questions are put before a unit opens, so save and delete test again what
 * may have changed meanwhile.
 */
#include "finance/cash/ChequePre.h"

#include "finance/cash/BaixaChequesPre.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/seguranca/Acesso.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// The writes and the key generator take the table name from here, while the SELECTs below spell it
// out, so a change of name touches both.
const QString kTabelaChequePre = QStringLiteral("CHEQ_PRE");
const QString kTituloCheque = QStringLiteral("ERRO CHEQUE PRÉ-DATADO");

QString textoValorChequePre(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// Agency, account and cheque number are stored through here, trimmed and in upper case, and
// Cheque_Pre_Repetido prepares its values the same way. If the two ever differed, "12x" typed
// again would no longer match the "12X" stored.
QVariant textoOuNulo(const QString& texto)
{
    return texto.trimmed().toUpper();
}

// Writes the checked cheque in the transaction (a new one with `chaveNova`, else a key drawn); its key.
qint64 escreve(const ChequePre& c, TDescTransacao& t, qint64 chaveNova)
{
    // Written just as it arrives, with no trimming or reformatting, so the cheque passed in should
    // be the one Verifica_Cheque_Pre returned, not the one typed.
    const QString& cpfCnpj = c.cpfCnpj;
    const int cliente = c.codigoCliente.trimmed().toInt();
    const QString auditoria = c.numero.trimmed().toUpper() + QStringLiteral(" - ") + textoValorChequePre(c.valor);
    // Names and values are paired by position, 14 of each, in the loop of the edit as in the
    // insert. A column added here needs its value at the same place in `valores`, or the later
    // values land in the wrong columns.
    const QStringList colunas { QStringLiteral("AGENCIA"), QStringLiteral("CONTA"), QStringLiteral("NUMERO_CHEQ"),
        QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("EMITENTE"), QStringLiteral("FONE1"), QStringLiteral("FONE2"),
        QStringLiteral("VALOR_CHEQ"), QStringLiteral("DATA_ENTRADA"), QStringLiteral("DATA_DEPOSITO"),
        QStringLiteral("CPF_CGC"), QStringLiteral("RG_INSC_EST"), QStringLiteral("OBS"), QStringLiteral("NUMERO_BANCO") };
    // The issuer is cut to 60 characters and the note to 30 before they are trimmed. The value is
    // rounded half up to two places, so 10.005 is stored as 10.01.
    const QVariantList valores { textoOuNulo(c.agencia), textoOuNulo(c.conta), textoOuNulo(c.numero), cliente,
        textoOuNulo(c.emitente.left(60)), textoOuNulo(c.fone1), textoOuNulo(c.fone2),
        QVariant::fromValue(c.valor.arredondado(2, Arredondamento::MeioParaCima)), c.entrada, c.deposito, cpfCnpj,
        textoOuNulo(c.rgInscricao), textoOuNulo(c.observacao.left(30)), c.banco.trimmed() };
    // A key above 0 means the row exists. Its columns are updated one by one, all in transaction
    // `t`, so they stand or fall together. Branch, situation and supplier code are not in the
    // list: an edit keeps what the row already holds there.
    if (c.chave > 0) {
        const Condicao onde(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { c.chave });
        for (qsizetype i = 0; i < colunas.size(); ++i)
            AlteraRegistro(kTabelaChequePre, colunas[i], valores[i], onde, t);
        // An edit that brings no CMC7 line leaves the stored one alone; writing the blank would
        // lose the line by which Cheque_Do_CMC7 finds this cheque.
        if (!c.cmc7.trimmed().isEmpty())
            AlteraRegistro(kTabelaChequePre, QStringLiteral("BARRA_CMC7"), c.cmc7.trimmed(), onde, t);
        Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU CHEQUE PRÉ-DATADO / ") + auditoria, t);
        return c.chave;
    }
    const qint64 chave = chaveNova > 0 ? chaveNova
                                       : Proxima_Chave_Generator(QStringLiteral("GEN_CHEQ_PRE_CHAVE"), kTabelaChequePre,
                                           QStringLiteral("CHAVE_CHEQ_PRE"));
    // Only a new row gets the session's branch, SITUACAO "A" and supplier code 1. The key goes in
    // front of the 14 shared columns and four extras behind, in the same order in both lists, 19
    // in all. Exclui_Cheque_Pre later reads that "A" to choose which day must be open.
    InsereRegisto(kTabelaChequePre,
        QStringList { QStringLiteral("CHAVE_CHEQ_PRE") } + colunas
            + QStringList { QStringLiteral("FILIAL"), QStringLiteral("SITUACAO"), QStringLiteral("CODIGO_FORNEC"),
                QStringLiteral("BARRA_CMC7") },
        QVariantList { chave } + valores
            + QVariantList { sessao().iCodigoFilial, QStringLiteral("A"), 1, c.cmc7.trimmed() },
        t);
    Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INCLUIU CHEQUE PRÉ-DATADO / ") + auditoria, t);
    return chave;
}

} // namespace

// Positions count from 0 and the first character is skipped: bank at 1 to 3, agency at 4 to 7,
// cheque number at 13 to 18, account at 23 to 30. `mid` does not fail past the end, so a line of
// 15 characters gives a number of two characters and an empty account.
LinhaCMC7 Separa_CMC7(const QString& linha)
{
    return { linha.mid(1, 3), linha.mid(4, 4), linha.mid(13, 6), linha.mid(23, 8) };
}

qint64 Cheque_Do_CMC7(const QString& linha)
{
    // A cheque typed without a line is inserted with a blank one, so searching for a blank could
    // find some unrelated cheque.
    if (linha.trimmed().isEmpty())
        return 0;
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT FIRST 1 CHAVE_CHEQ_PRE FROM CHEQ_PRE WHERE BARRA_CMC7 = ?"), { linha.trimmed() })
        .toLongLong();
}

// Columns are read by position, 0 to 16, so the SELECT list and the indexes below must change
// together. A null date comes back as an invalid QDate: `baixa` is invalid while no settlement
// date is stored.
std::optional<ChequePre> Le_Cheque_Pre(qint64 chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_BANCO, AGENCIA, CONTA, NUMERO_CHEQ, CODIGO_CLIENTE, "
                                                "EMITENTE, FONE1, FONE2, VALOR_CHEQ, DATA_ENTRADA, DATA_DEPOSITO, "
                                                "CPF_CGC, RG_INSC_EST, OBS, BARRA_CMC7, BAIXA, SITUACAO FROM CHEQ_PRE WHERE "
                                                "CHAVE_CHEQ_PRE = ?"),
        { chave });
    if (!q.next())
        return std::nullopt;
    ChequePre c;
    c.chave = chave;
    c.banco = textoDoCampo(q, 0);
    c.agencia = textoDoCampo(q, 1);
    c.conta = textoDoCampo(q, 2);
    c.numero = textoDoCampo(q, 3);
    c.codigoCliente = textoDoCampo(q, 4);
    c.emitente = textoDoCampo(q, 5);
    c.fone1 = textoDoCampo(q, 6);
    c.fone2 = textoDoCampo(q, 7);
    c.valor = decimalDoCampo(q, 8);
    c.entrada = q.value(9).toDate();
    c.deposito = q.value(10).toDate();
    c.cpfCnpj = textoDoCampo(q, 11);
    c.rgInscricao = textoDoCampo(q, 12);
    c.observacao = textoDoCampo(q, 13);
    c.cmc7 = textoDoCampo(q, 14);
    c.baixa = q.value(15).toDate();
    c.situacao = textoDoCampo(q, 16);
    return c;
}

std::optional<DadosEmitente> Emitente_Do_Cliente(const QString& codigoCliente)
{
    bool ok = false;
    const int codigo = codigoCliente.trimmed().toInt(&ok);
    // `toInt` gives 0 on failure as well as for a typed 0, so `ok` decides. Blank text fails too,
    // and no query is run for it.
    if (!ok)
        return std::nullopt;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NOME, PESSOA, INSC_EST_RG, RG, FONE1, FONE2, CGC_CPF, OBS FROM "
                                                "CLIENTES WHERE CODIGO_CLIENTE = ?"),
        { codigo });
    if (!q.next())
        return std::nullopt;
    const QString pessoa = textoDoCampo(q, 1);
    // Kind "J" takes INSC_EST_RG; any other value, blank included, takes RG. The initialisers
    // follow the member order of DadosEmitente, not that of the SELECT. The cuts to 60 and 30 are
    // the ones escreve makes, so the proposal is no longer than what can be stored.
    return DadosEmitente { textoDoCampo(q, 6), pessoa == QLatin1String("J") ? textoDoCampo(q, 2) : textoDoCampo(q, 3),
        textoDoCampo(q, 0).left(60), textoDoCampo(q, 4), textoDoCampo(q, 5), textoDoCampo(q, 7).left(30) };
}

// The last cheque is the one with the highest key, whatever its entry date. Agency and account are
// put in upper case as they were when stored, and the note is left empty.
std::optional<DadosEmitente> Emitente_Ultimo_Cheque(const QString& banco, const QString& agencia, const QString& conta)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 CPF_CGC, RG_INSC_EST, EMITENTE, FONE1, FONE2 FROM "
                                                "CHEQ_PRE WHERE NUMERO_BANCO = ? AND AGENCIA = ? AND CONTA = ? ORDER BY "
                                                "CHAVE_CHEQ_PRE DESC"),
        { banco.trimmed(), agencia.trimmed().toUpper(), conta.trimmed().toUpper() });
    if (!q.next())
        return std::nullopt;
    return DadosEmitente { textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), textoDoCampo(q, 3),
        textoDoCampo(q, 4), {} };
}

// An edit leaves its own row out through the key. A new cheque carries key 0, which excludes
// nothing, so any stored match counts.
bool Cheque_Pre_Repetido(const ChequePre& c)
{
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM CHEQ_PRE WHERE AGENCIA = ? AND NUMERO_BANCO = ? AND "
                                         "CONTA = ? AND NUMERO_CHEQ = ? AND CHAVE_CHEQ_PRE <> ?"),
        { c.agencia.trimmed().toUpper(), c.banco.trimmed(), c.conta.trimmed().toUpper(), c.numero.trimmed().toUpper(),
            c.chave })
        .next();
}

// Stops at the first check that fails, so `campo` names a single field. The order decides what the
// user hears: a cheque with no value whose number is already in use is refused as a duplicate
// first.
std::optional<ChequePre> Verifica_Cheque_Pre(const ChequePre& c, QString& campo)
{
    // For stops where this function adds no message of its own. Both helpers return std::nullopt,
    // which turns into the empty optional of the enclosing function, so a check can refuse in one
    // return.
    const auto para = [&](const QString& nome) {
        campo = nome;
        return std::nullopt;
    };
    const auto recusa = [&](const QString& texto, const QString& titulo, const QString& nome) {
        ExibeMsg(texto, titulo, MsgErro);
        campo = nome;
        return std::nullopt;
    };
    // Validity is tested first because an invalid QDate formats as empty text; the `||` then keeps
    // Verifica_Caixa_Aberto from being asked about an empty day.
    if (!c.entrada.isValid()
        || !Verifica_Caixa_Aberto(c.entrada.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return para(QStringLiteral("DATA_ENTRADA"));
    // Refused on an edit as well: an edit must not turn a cheque into a copy of another.
    if (Cheque_Pre_Repetido(c))
        return recusa(QStringLiteral("O cheque pré-datado especificado já foi lançado !"), kTituloCheque,
            QStringLiteral("NUMERO"));
    if (c.valor.isZero())
        return recusa(QStringLiteral("O valor do cheque deve ser informado."), QStringLiteral("ERRO VALOR CHEQUE"),
            QStringLiteral("VALOR"));
    if (c.codigoCliente.trimmed().isEmpty())
        return recusa(
            QStringLiteral("O cliente deve ser informado."), QStringLiteral("ERRO CLIENTE"), QStringLiteral("CLIENTE"));
    if (!c.deposito.isValid())
        return recusa(QStringLiteral("A data do depósito deve ser preenchida."), QStringLiteral("ERRO DATA DEPÓSITO"),
            QStringLiteral("DATA_DEPOSITO"));
    // Counted in calendar days: entry on 1 March and deposit on 1 April make 31 and pass without a
    // question, while 2 April makes 32 and asks. Any answer but yes sends the user back to the
    // deposit date.
    const qint64 dias = c.entrada.daysTo(c.deposito);
    if (dias > 31
        && ExibeMsg(QStringLiteral("Confirma a data de depósito para ") + QString::number(dias)
                   + QStringLiteral(" dias?"),
               QStringLiteral("DATA DE DEPÓSITO"), MsgPergunta)
            != RespSim)
        return para(QStringLiteral("DATA_DEPOSITO"));
    const QString tituloBanco = QStringLiteral("ERRO NR. DO BANCO");
    if (c.banco.trimmed().isEmpty())
        return recusa(QStringLiteral("O nr. do banco deve ser preenchido."), tituloBanco, QStringLiteral("BANCO"));
    if (!Executa_Select(QStringLiteral("SELECT 1 FROM BANCOS WHERE CODIGO = ?"), { c.banco.trimmed() }).next())
        return recusa(QStringLiteral("O nr. do banco foi digitado incorretamente. |Digite um nr. existente no "
                                     "cadastro de bancos."),
            tituloBanco, QStringLiteral("BANCO"));
    if (c.agencia.trimmed().isEmpty())
        return recusa(QStringLiteral("O nr. da agência deve ser preenchido."), QStringLiteral("ERRO NR. DA AGÊNCIA"),
            QStringLiteral("AGENCIA"));
    if (c.conta.trimmed().isEmpty())
        return recusa(QStringLiteral("O nr. da conta deve ser preenchido."), QStringLiteral("ERRO NR. DA CONTA"),
            QStringLiteral("CONTA"));
    if (c.numero.trimmed().isEmpty())
        return recusa(QStringLiteral("O número do cheque deve ser preenchido."), QStringLiteral("ERRO NR. DO CHEQUE"),
            QStringLiteral("NUMERO"));
    if (c.fone1.trimmed().isEmpty() && c.fone2.trimmed().isEmpty())
        return recusa(QStringLiteral("Pelo menos um telefone deve ser preenchido."), QStringLiteral("ERRO TELEFONE"),
            QStringLiteral("FONE"));
    QString cpfCnpj = c.cpfCnpj.trimmed();
    // The document is optional: a blank one skips the check and is stored blank. A given one is
    // replaced by the checker's text after Valida, so the stored form comes from TChecaCPF_CNPJ
    // rather than from the typing.
    if (!cpfCnpj.isEmpty()) {
        TChecaCPF_CNPJ checador;
        checador.setTexto(cpfCnpj);
        if (!checador.Valida())
            return para(QStringLiteral("CPF_CGC"));
        cpfCnpj = checador.Texto();
    }
    ChequePre verificado = c;
    verificado.cpfCnpj = cpfCnpj;
    campo.clear();
    return verificado;
}

// Raises instead of showing a message, because the caller's transaction is open at this point.
// Grava_Cheque_Pre turns the exception into a message once its unit has ended.
qint64 Escreve_Cheque_Pre(const ChequePre& c, TDescTransacao& transacao, qint64 chaveNova)
{
    if (Cheque_Pre_Repetido(c))
        throw Erro(QStringLiteral("O cheque pré-datado especificado já foi lançado !"));
    return escreve(c, transacao, chaveNova);
}

// A save gives the key and an empty field; a failed check gives 0 and the field to focus; a failed
// or aborted write gives 0 and an empty field.
ResultadoChequePre Grava_Cheque_Pre(const ChequePre& c)
{
    QString campo;
    const std::optional<ChequePre> verificado = Verifica_Cheque_Pre(c, campo);
    if (!verificado)
        return { 0, campo };
    // The day the checks found open, held by the writing unit (a question came between).
    const LancamentoNoCaixa caixa(verificado->entrada);
    // `unidade` is declared inside the try, so it is destroyed before a handler runs and the error
    // message does not keep the transaction waiting for the user.
    try {
        UnidadeDeTrabalho unidade;
        caixa.tomar(unidade);
        const qint64 chave = Escreve_Cheque_Pre(*verificado, unidade);
        unidade.commit();
        return { chave, {} };
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CHEQUE PRÉ-DATADO"), MsgErro);
        return {};
    }
}

// Key, settlement date and situation are not carried over. The names used in `campos` must stay
// identical to those Cheque_Pre_Do_Recebido looks up.
ChequePreDatado Cheque_Pre_Para_Recebido(const ChequePre& c)
{
    ChequePreDatado r;
    r.codigoCliente = c.codigoCliente;
    r.cpfCnpj = c.cpfCnpj;
    r.entrada = c.entrada;
    r.valor = c.valor;
    r.observacao = c.observacao;
    r.campos = { { QStringLiteral("NUMERO_BANCO"), c.banco }, { QStringLiteral("AGENCIA"), c.agencia },
        { QStringLiteral("CONTA"), c.conta }, { QStringLiteral("NUMERO_CHEQ"), c.numero },
        { QStringLiteral("EMITENTE"), c.emitente }, { QStringLiteral("FONE1"), c.fone1 },
        { QStringLiteral("FONE2"), c.fone2 }, { QStringLiteral("DATA_DEPOSITO"), c.deposito },
        { QStringLiteral("RG_INSC_EST"), c.rgInscricao }, { QStringLiteral("BARRA_CMC7"), c.cmc7 } };
    return r;
}

// A name missing from `campos` gives an empty text or an invalid date, not an error. The key stays
// 0, so escreve takes the result for a new cheque.
ChequePre Cheque_Pre_Do_Recebido(const ChequePreDatado& r)
{
    ChequePre c;
    c.codigoCliente = r.codigoCliente;
    c.cpfCnpj = r.cpfCnpj;
    c.entrada = r.entrada;
    c.valor = r.valor;
    c.observacao = r.observacao;
    c.banco = r.campos.value(QStringLiteral("NUMERO_BANCO")).toString();
    c.agencia = r.campos.value(QStringLiteral("AGENCIA")).toString();
    c.conta = r.campos.value(QStringLiteral("CONTA")).toString();
    c.numero = r.campos.value(QStringLiteral("NUMERO_CHEQ")).toString();
    c.emitente = r.campos.value(QStringLiteral("EMITENTE")).toString();
    c.fone1 = r.campos.value(QStringLiteral("FONE1")).toString();
    c.fone2 = r.campos.value(QStringLiteral("FONE2")).toString();
    c.deposito = r.campos.value(QStringLiteral("DATA_DEPOSITO")).toDate();
    c.rgInscricao = r.campos.value(QStringLiteral("RG_INSC_EST")).toString();
    c.cmc7 = r.campos.value(QStringLiteral("BARRA_CMC7")).toString();
    return c;
}

// Every way out except the committed delete returns false, whether the cheque was not found, a
// check refused, the user declined or the write failed.
bool Exclui_Cheque_Pre(qint64 chave)
{
    const std::optional<ChequePre> c = Le_Cheque_Pre(chave);
    if (!c || !Verifica_Acesso(QStringLiteral("CPRE_EXC"), true))
        return false;
    // The situation read here also serves as the reference inside the unit below, where the delete
    // is refused if the stored one has changed since.
    QSqlQuery estado = Executa_Select(
        QStringLiteral("SELECT SITUACAO, BAIXA FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave });
    estado.next();
    // A situation starting with "A" needs the entry day open, any other the settlement day: a
    // cheque entered on the 3rd and settled on the 20th depends on the 20th. With no settlement
    // date stored the date is invalid and the next line stops.
    const QDate data = textoDoCampo(estado, 0).startsWith(QLatin1Char('A')) ? c->entrada : estado.value(1).toDate();
    if (!data.isValid() || !Verifica_Caixa_Aberto(data.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(data);
    // Shared by the check before the question and the one inside the unit. The two-argument `arg`
    // fills both places in one pass, so a "%2" within the cheque number would stay as it is.
    const auto recusaDoRepassado = [&c](const QStringList& pagas) {
        return QStringLiteral("O cheque pré-datado Nr. %1 pagou as duplicatas a pagar %2.|Cancele a baixa delas em "
                              "Contas a Pagar.||Não é possível excluir esse cheque pré-datado.")
            .arg(c->numero.trimmed(), pagas.join(QStringLiteral(", ")));
    };
    // Given to a supplier in payment, it is what those payables were paid with.
    if (const QStringList pagas = Duplicatas_Pagas_Pelo_Cheque(chave); !pagas.isEmpty()) {
        ExibeMsg(recusaDoRepassado(pagas), kTituloCheque, MsgErro);
        return false;
    }
    if (CheqPre_Vinculado_Duplicata(chave, true)) {
        ExibeMsg(QStringLiteral("Não é possível excluir esse cheque pré-datado."), kTituloCheque, MsgErro);
        return false;
    }
    // Found by agency, bank, account and number, lowest key first. The left join keeps the cheque
    // when VEN_BASIC has no matching row, so the link still blocks the delete, with a blank order
    // number. A null or 0 link means no sale.
    QSqlQuery venda = Executa_Select(
        QStringLiteral("SELECT FIRST 1 C.CHAVE_TABELA_VENDA, V.NR_PED_ORC_OS FROM CHEQ_PRE C LEFT OUTER JOIN VEN_BASIC "
                       "V ON V.CHAVE_TABELA = C.CHAVE_TABELA_VENDA WHERE C.AGENCIA = ? AND C.NUMERO_BANCO = ? AND "
                       "C.CONTA = ? AND C.NUMERO_CHEQ = ? ORDER BY C.CHAVE_CHEQ_PRE"),
        { c->agencia, c->banco, c->conta, c->numero });
    if (venda.next() && venda.value(0).toLongLong() != 0) {
        ExibeMsg(QStringLiteral("Documento não pode ser excluido. |Devido ao vínculo com pedido Nr.:")
                + textoDoCampo(venda, 1) + QStringLiteral(" ."),
            QStringLiteral("Excluir DOCUMENTO"), MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o cheque"), QStringLiteral("EXCLUIR"), MsgPergunta) != RespSim)
        return false;
    try {
        UnidadeDeTrabalho unidade;
        // The day is taken first, then the row. The UPDATE below sets SITUACAO to itself: it
        // changes no data but holds the row for this unit, and its count tells whether the
        // situation is still the one read. COALESCE lets a null situation match empty text. A row
        // deleted meanwhile counts 0 and raises too.
        caixa.tomar(unidade);
        // Decided again on the row this unit holds: another workstation may have given it in payment or settled it
        // while the question was on screen.
        if (Altera_Se_Na_Situacao(QStringLiteral("UPDATE CHEQ_PRE SET SITUACAO = SITUACAO WHERE CHAVE_CHEQ_PRE = ? AND "
                                                 "COALESCE(SITUACAO, '') = ?"),
                { chave, textoDoCampo(estado, 0) }, unidade)
            != 1)
            throw Erro(QStringLiteral("O cheque pré-datado Nr. %1 foi alterado em outra estação: consulte-o de novo. "
                                      "Nada foi excluído.")
                           .arg(c->numero.trimmed()));
        {
            // Duplicatas_Pagas_Pelo_Cheque has no transaction parameter, so this object is what
            // ties its query to the unit. The braces end that tie before the audit and the delete,
            // which receive the unit directly.
            const TransacaoEmUso emUso(unidade);
            if (const QStringList pagas = Duplicatas_Pagas_Pelo_Cheque(chave); !pagas.isEmpty())
                throw Erro(recusaDoRepassado(pagas));
        }
        // Audit line and delete share the unit, so neither is kept without the other.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU CHEQUE PRÉ-DATADO / ") + c->numero + QStringLiteral(" - ") + textoValorChequePre(c->valor),
            unidade);
        ExcluiRegistro(kTabelaChequePre, Condicao(QStringLiteral("where CHAVE_CHEQ_PRE = ?"), { chave }), unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO EXCLUIR CHEQUE PRÉ-DATADO"), MsgErro);
        return false;
    }
}

} // namespace pellurix
