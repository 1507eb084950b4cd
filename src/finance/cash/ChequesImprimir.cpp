/*
 * Keeps the cheques to be printed in CH_IMP, entered one at a time or as a run of numbers for one
 * account. Cheque numbers are text of 12 digits padded with zeros, the form Numero_Cheque_12
 * gives; the searches by number and the MAX in Proximo_Numero_Sequencia depend on it.
 * Grava_Cheque_Imprimir and Insere_Sequencia_Cheques both add rows through Insere_Cheque_Imprimir,
 * each inside one unit of work committed at its end. Checks and questions come before the unit
 * opens, so no transaction waits for the user's answer.
 */
#include "finance/cash/ChequesImprimir.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTabelaChequesImprimir = QStringLiteral("CH_IMP");

// Shows the refusal and builds the result that carries it: no code, and the field to focus. A
// check can then refuse in a single return.
ResultadoCheque recusaChequesImprimir(const QString& texto, const QString& titulo, const QString& campo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return { std::nullopt, campo };
}

// A null bank column gives empty text, which Insere_Cheque_Imprimir stores as NULL.
QString bancoDaConta(const QString& conta)
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_BANCO FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta })
        .toString()
        .trimmed();
}

// The account is compared exactly as passed, so callers trim it and put it in upper case first.
bool contaRegistrada(const QString& conta)
{
    return Executa_Select(QStringLiteral("SELECT 1 FROM CTA_BAN WHERE NUMERO_CONTA = ?"), { conta }).next();
}

// An invalid date becomes a null that still has the date type, so the column receives NULL rather
// than an invalid value.
QVariant dataOuNula(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate));
}

// The positions 0 to 8 belong to the SELECT in lePor; the two must change together.
ChequeImprimir doRegistro(QSqlQuery& q)
{
    ChequeImprimir c;
    c.codigo = q.value(0).toLongLong();
    c.numero = textoDoCampo(q, 1);
    c.conta = textoDoCampo(q, 2);
    c.banco = textoDoCampo(q, 3);
    c.situacao = textoDoCampo(q, 4);
    c.tipo = textoDoCampo(q, 5);
    c.emissao = q.value(6).toDate();
    c.nominal = textoDoCampo(q, 7);
    c.valor = decimalDoCampo(q, 8);
    return c;
}

// A column name cannot be a bound parameter, so `coluna` is joined into the SQL text and must be a
// fixed name written in the code, as in both callers here. The value searched for is bound.
std::optional<ChequeImprimir> lePor(const char* coluna, const QVariant& valor)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_CHEQUE, NUMERO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, "
                                                "TIPO, EMISSAO, NOMINAL, VALOR FROM CH_IMP WHERE ")
            + QString::fromLatin1(coluna) + QStringLiteral(" = ?"),
        { valor });
    if (!q.next())
        return std::nullopt;
    return doRegistro(q);
}

QString mensagemDuplicado(const QString& numero)
{
    return QLatin1Char('(') + numero
        + QStringLiteral(")||O número do cheque foi duplicato,|já existe um cheque com o mesmo número,|e com a mesma "
                         "conta.");
}

} // namespace

// "123" gives "000000000123". Blank text, more than 12 characters or anything but digits gives
// nothing. Length is measured after trimming and before padding, so 13 digits are refused even
// when the first is a zero.
std::optional<QString> Numero_Cheque_12(const QString& digitado)
{
    const QString texto = digitado.trimmed();
    if (texto.isEmpty() || texto.size() > 12)
        return std::nullopt;
    for (const QChar c : texto) {
        // `isDigit` also accepts the digits of other scripts; the limit of 127 leaves just 0 to 9.
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    return texto.rightJustified(12, QLatin1Char('0'));
}

// An unknown or blank code gives an empty name. Spaces around the code are ignored, but a
// lower-case letter is not recognised.
QString Nome_Situacao_Cheque(const QString& situacao)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("D"))
        return QStringLiteral("Disponível");
    if (s == QLatin1String("U"))
        return QStringLiteral("Usado");
    if (s == QLatin1String("C"))
        return QStringLiteral("Cancelado");
    return {};
}

// Expects the padded form: "123" would not find the stored "000000000123".
bool Cheque_Existe(const QString& numero12)
{
    return Executa_Select(QStringLiteral("SELECT 1 FROM CH_IMP WHERE NUMERO_CHEQUE = ?"), { numero12 }).next();
}

bool Existe_Cheque_Cadastrado()
{
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM CH_IMP")).next();
}

std::optional<ChequeImprimir> Le_Cheque_Imprimir(qint64 codigo)
{
    return lePor("CODIGO_CHEQUE", codigo);
}

std::optional<ChequeImprimir> Le_Cheque_Por_Numero(const QString& numero12)
{
    return lePor("NUMERO_CHEQUE", numero12);
}

// Changes the caller's cheque: the key drawn is left in `c.codigo`, which Grava_Cheque_Imprimir
// returns after the commit, and a blank bank is filled from the account. The commit is left to the
// caller, so one cheque or a whole run can share a transaction.
void Insere_Cheque_Imprimir(ChequeImprimir& c, TDescTransacao& transacao)
{
    if (c.banco.trimmed().isEmpty())
        c.banco = bancoDaConta(c.conta);
    c.codigo = Proxima_Chave_Generator(QStringLiteral("GEN_CH_IMP_CODIGO"), kTabelaChequesImprimir, QStringLiteral("CODIGO_CHEQUE"));
    // Empty text is stored as NULL. Number and account skip this conversion, since the callers
    // here have already made sure that both are filled.
    const auto textoOuNulo = [](const QString& t) {
        return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    };
    InsereRegisto(kTabelaChequesImprimir,
        { QStringLiteral("CODIGO_CHEQUE"), QStringLiteral("EMISSAO"), QStringLiteral("NOMINAL"), QStringLiteral("VALOR"),
            QStringLiteral("NUMERO_CHEQUE"), QStringLiteral("NUMERO_CONTA"), QStringLiteral("STATUS"),
            QStringLiteral("TIPO"), QStringLiteral("CODIGO_BANCO") },
        { c.codigo, dataOuNula(c.emissao), textoOuNulo(c.nominal), QVariant::fromValue(c.valor), c.numero, c.conta,
            textoOuNulo(c.situacao), textoOuNulo(c.tipo), textoOuNulo(c.banco) },
        transacao);
}

// A code above 0 edits that row, otherwise a cheque is added. Checks run in the order account,
// number, date, value and stop at the first refusal, whose field is returned for focus.
ResultadoCheque Grava_Cheque_Imprimir(const ChequeDigitado& d)
{
    const QString conta = d.conta.trimmed().toUpper();
    const QString tituloConta = QStringLiteral("ERRO NR. DA CONTA");
    if (conta.isEmpty())
        return recusaChequesImprimir(QStringLiteral("O número da conta deve ser preenchido.|Digite um número."), tituloConta,
            QStringLiteral("CONTA"));
    if (!contaRegistrada(conta))
        return recusaChequesImprimir(QStringLiteral("O número da conta não foi encontrado."), tituloConta, QStringLiteral("CONTA"));
    const QString tituloNumero = QStringLiteral("ERRO NR. DO CHEQUE");
    if (d.numero.trimmed().isEmpty())
        return recusaChequesImprimir(QStringLiteral("O nr. do cheque deve ser preenchido.|Digite um número."), tituloNumero,
            QStringLiteral("NUMERO"));
    const std::optional<QString> numero = Numero_Cheque_12(d.numero);
    if (!numero)
        return recusaChequesImprimir(QStringLiteral("O nr. do cheque deve ser um número de até 12 dígitos.|Digite um número."),
            tituloNumero, QStringLiteral("NUMERO"));
    // The number is the table's key: it exists once whatever the account.
    const std::optional<ChequeImprimir> outro = Le_Cheque_Por_Numero(*numero);
    // A new cheque is refused if any row holds the number, while an edit is refused only if the
    // holder is another row. Saving cheque 7 with its number unchanged finds cheque 7 itself and
    // passes.
    if (d.codigo <= 0 && outro)
        return recusaChequesImprimir(QStringLiteral("Cheque com esse nr. ja foi cadastrado.|Digite um número."),
            QStringLiteral("ERRO NR. CHEQUE"), QStringLiteral("NUMERO"));
    if (d.codigo > 0 && outro && outro->codigo != d.codigo)
        return recusaChequesImprimir(mensagemDuplicado(*numero), tituloNumero, QStringLiteral("NUMERO"));
    // A date field with no digits in it, such as a mask left with its bars, counts as no date and
    // is stored as NULL. Once a digit is typed the text must be a readable date.
    std::optional<QDate> emissao;
    if (!Somente_Digitos(d.emissao).isEmpty()) {
        emissao = lerData(d.emissao);
        if (!emissao)
            return recusaChequesImprimir(QStringLiteral("Data inválida."), QStringLiteral("ERRO DATA"), QStringLiteral("EMISSAO"));
    }
    // Blank means zero, whereas text that cannot be read as a number gives an empty optional and
    // is refused below.
    const std::optional<Decimal> valor
        = d.valor.trimmed().isEmpty() ? std::optional<Decimal>(Decimal()) : lerNumero(Limpa_Valor_Monetario(d.valor));
    if (!valor)
        return recusaChequesImprimir(QStringLiteral("Valor inválido."), QStringLiteral("ERRO VALOR"), QStringLiteral("VALOR"));

    ChequeImprimir c;
    c.codigo = d.codigo;
    c.conta = conta;
    c.numero = *numero;
    // A blank bank takes the one registered for the account.
    c.banco = d.banco.trimmed().isEmpty() ? bancoDaConta(conta) : Somente_Numeros_Zeros(d.banco, 3);
    // Situation and type keep their first letter in upper case, so "usado" becomes "U", the code
    // that Pode_Alterar_Cheque and Exclui_Cheque_Imprimir compare with.
    c.situacao = d.situacao.trimmed().toUpper().left(1);
    c.tipo = d.tipo.trimmed().toUpper().left(1);
    c.emissao = emissao.value_or(QDate());
    c.nominal = d.nominal.trimmed().toUpper().left(50);
    c.valor = valor->arredondado(2, Arredondamento::MeioParaCima);
    const QString auditoria = c.numero + QStringLiteral(" - ") + conta;
    try {
        UnidadeDeTrabalho unidade;
        if (c.codigo > 0) {
            const Condicao onde(QStringLiteral(" where CODIGO_CHEQUE = ?"), { c.codigo });
            const QList<std::pair<QString, QVariant>> colunas { { QStringLiteral("EMISSAO"), dataOuNula(c.emissao) },
                { QStringLiteral("NOMINAL"), c.nominal }, { QStringLiteral("VALOR"), QVariant::fromValue(c.valor) },
                { QStringLiteral("NUMERO_CHEQUE"), c.numero }, { QStringLiteral("NUMERO_CONTA"), c.conta },
                { QStringLiteral("STATUS"), c.situacao }, { QStringLiteral("TIPO"), c.tipo },
                { QStringLiteral("CODIGO_BANCO"), c.banco } };
            // One update for each column, all in the same unit: a failure halfway leaves none of
            // them stored.
            for (const auto& [coluna, novo] : colunas)
                AlteraRegistro(kTabelaChequesImprimir, coluna, novo, onde, unidade);
            Auditoria_Sistema(QStringLiteral("A"), QStringLiteral("ALTEROU CHEQUE A IMPRIMIR / ") + auditoria, unidade);
        } else {
            Insere_Cheque_Imprimir(c, unidade);
            Auditoria_Sistema(QStringLiteral("I"), QStringLiteral("INCLUIU CHEQUE A IMPRIMIR / ") + auditoria, unidade);
        }
        unidade.commit();
        // Right for both branches: an edit came in with its code, and the insert wrote the new one
        // into `c`.
        return { c.codigo, {} };
    } catch (const AbortoSilencioso&) {
        // No message is shown here for a silent abort, yet the caller still gets a field to return
        // to, the same as after an error.
        return { std::nullopt, QStringLiteral("NUMERO") };
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO CHEQUES A IMPRIMIR"), MsgErro);
        return { std::nullopt, QStringLiteral("NUMERO") };
    }
}

// Refuses cancelled and used cheques; any other situation, blank included, may be edited.
// Grava_Cheque_Imprimir does not ask this, so the question belongs before the edit begins.
bool Pode_Alterar_Cheque(const QString& situacao)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("C")) {
        ExibeMsg(QStringLiteral("Impossível alterar. O cheque foi cancelado."), QStringLiteral("ALTERAR"), MsgErro);
        return false;
    }
    if (s == QLatin1String("U")) {
        ExibeMsg(QStringLiteral("Impossível alterar. O cheque já foi emitido."), QStringLiteral("ALTERAR"), MsgErro);
        return false;
    }
    return true;
}

// A cancelled cheque can be deleted, a used one cannot. A code that finds no row returns false
// without a message.
bool Exclui_Cheque_Imprimir(qint64 codigo)
{
    const std::optional<ChequeImprimir> c = Le_Cheque_Imprimir(codigo);
    if (!c)
        return false;
    const QString titulo = QStringLiteral("ERRO EXCLUIR");
    if (c->situacao == QLatin1String("U")) {
        ExibeMsg(QStringLiteral("Impossível excluir. O cheque já foi emitido."), titulo, MsgErro);
        return false;
    }
    // Copies are tied to the cheque by its number, not by its code, so this search uses the number
    // while the delete goes by code.
    if (Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM COPIA_CHQ WHERE NUMERO_CHEQUE = ?"), { c->numero }).next()) {
        ExibeMsg(QStringLiteral("Impossível excluir o cheque.||Existem lançamentos na cópia deste cheque.|Cancele o cheque "
                                "antes de excluir."),
            titulo, MsgErro);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o cheque Nr. ") + c->numero + QStringLiteral("?"),
            QStringLiteral("EXCLUIR CHEQUE(S) A IMPRIMIR"), MsgPergunta)
        != RespSim)
        return false;
    try {
        UnidadeDeTrabalho unidade;
        // Logged in the same unit as the delete, so a failure of either leaves both undone.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("EXCLUIU CHEQUE A IMPRIMIR / ") + c->numero + QStringLiteral(" - ") + c->conta, unidade);
        ExcluiRegistro(kTabelaChequesImprimir, Condicao(QStringLiteral(" where CODIGO_CHEQUE = ?"), { codigo }), unidade);
        unidade.commit();
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO EXCLUIR CHEQUE(S) A IMPRIMIR"), MsgErro);
        return false;
    }
}

// MAX compares text here, and the zero padding makes that agree with numeric order: after
// "000000000099" comes "000000000100", while an unpadded "99" would rank above it. The account
// plays no part, as numbers are unique across accounts.
QString Proximo_Numero_Sequencia()
{
    const QString maior = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(NUMERO_CHEQUE) FROM CH_IMP")).toString().trimmed();
    if (maior.isEmpty())
        return QStringLiteral("000000000001");
    const std::optional<QString> n = Numero_Cheque_12(maior);
    // A highest number that is not made of up to 12 digits gives an empty result, so no number is
    // proposed.
    if (!n)
        return {};
    return QString::number(n->toLongLong() + 1).rightJustified(12, QLatin1Char('0'));
}

// Returns how many cheques were added, 0 when none were. A blank account or limit ends with no
// message; the other refusals are told.
int Insere_Sequencia_Cheques(const QString& contaDigitada, const QString& inicial, const QString& final)
{
    const QString conta = contaDigitada.trimmed().toUpper();
    if (conta.isEmpty() || inicial.trimmed().isEmpty() || final.trimmed().isEmpty())
        return 0;
    if (!contaRegistrada(conta)) {
        ExibeMsg(QStringLiteral("O Nr. da conta foi digitado incorretamente."), QStringLiteral("CANCELADO"), MsgErro);
        return 0;
    }
    const std::optional<QString> de = Numero_Cheque_12(inicial);
    const std::optional<QString> ate = Numero_Cheque_12(final);
    // Both ends count: 10 to 19 gives 19 - 10 + 1 = 10, and 5 to 5 gives 1. A reversed range such
    // as 20 to 10 gives -9, and a limit that is not a valid number gives 0; both are refused by
    // the test below.
    const qint64 quantidade = de && ate ? ate->toLongLong() - de->toLongLong() + 1 : 0;
    if (quantidade <= 0) {
        ExibeMsg(QStringLiteral("O valor do campo final deve ser maior que o valor do campo inicial."),
            QStringLiteral("ERRO DATA"), MsgErro);
        return 0;
    }
    if (ExibeMsg(QStringLiteral("Deseja confirmar \"Inserir sequência\"?"), QStringLiteral("INSERIR"), MsgPergunta)
        != RespSim)
        return 0;
    // Read once for the whole run; with the bank filled in, Insere_Cheque_Imprimir does not look
    // it up again for each cheque.
    const QString banco = bancoDaConta(conta);
    // The run is stored whole or not at all: an insert that raises at any number leaves the loop
    // before the commit, and the cheques already added go with it.
    try {
        UnidadeDeTrabalho unidade;
        for (qint64 n = de->toLongLong(); n <= ate->toLongLong(); ++n) {
            ChequeImprimir c;
            c.conta = conta;
            c.banco = banco;
            // Padded to the same 12 digits as Numero_Cheque_12, so these rows are found by the
            // searches and rank correctly in the MAX.
            c.numero = QString::number(n).rightJustified(12, QLatin1Char('0'));
            Insere_Cheque_Imprimir(c, unidade);
        }
        unidade.commit();
        return static_cast<int>(quantidade);
    } catch (const AbortoSilencioso&) {
        return 0;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO INCLUINDO CHEQUES A IMPRIMIR"), MsgErro);
        return 0;
    }
}

} // namespace pellurix
