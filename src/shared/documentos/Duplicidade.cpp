/*
 * Asks the database whether another row of a register already holds a number, code or name. The
 * public functions supply a table, a condition and the values, and verificar turns them into one
 * query according to the mode. For an edit it adds a condition that leaves out the row being
 * edited, which would otherwise be found as its own duplicate. The Existe_ functions and the
 * cheque check hand the answer back; Verifica_Nome_Duplicado and Verifica_Numero_Duplicado show a
 * box and throw AbortoSilencioso instead, so their caller goes on only when the value is free.
 */
#include "shared/documentos/Duplicidade.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
const QString kInsercao = QStringLiteral("INSERCAO");
const QString kEdicao = QStringLiteral("EDICAO");

// A text compared with a text column: a value longer than the column finds nothing (the data access casts
// such a parameter wide), instead of failing on "string right truncation".
const QString kTexto = QStringLiteral("?");

bool existeLinha(const QString& sql, const QVariantList& valores)
{
    // The columns are not read: one successful next() is enough to prove that a row exists.
    QSqlQuery consulta = Executa_Select(sql, valores);
    return consulta.next();
}

// A code the statement compares with an integer column: bound as a number when it is one, else as the
// text, which the database refuses as it would the literal.
QVariant codigoNumerico(const QString& codigo)
{
    bool ok = false;
    // The trim and the conversion make " 007" the number 7. An empty text does not convert and is
    // bound as it stands.
    const qint64 n = aparar(codigo).toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(codigo);
}

// Checks of the form: table + alias, first condition, and the extra condition of EDICAO.
bool verificar(const QString& modo, const QString& from, const QString& condicao, const QVariantList& valores,
    const QString& condicaoEdicao = {}, const QVariant& valorEdicao = {})
{
    // A new row has no key yet, so the extra condition and its value are left out and a match
    // anywhere in the table counts.
    if (modo == kInsercao)
        return existeLinha(from + "\n" + condicao, valores);
    // The markers are filled by position, so valorEdicao goes last, just as condicaoEdicao stands
    // last in the statement. The append works on a copy because valores is const. A caller that
    // gives no extra condition falls through to false, which is how the checks for new rows alone
    // skip an edit.
    if (modo == kEdicao && !condicaoEdicao.isEmpty())
        return existeLinha(from + "\n" + condicao + "\n" + condicaoEdicao, QVariantList(valores) << valorEdicao);
    return false;
}

} // namespace

bool Verifica_Cheque_Duplicado(
    const QString& modo, const QString& numeroCheque, const QString& codigoBanco, const QString& codigoCheque)
{
    // Number and bank must both match, so the same cheque number at two banks is no duplicate. The
    // values follow the order of the markers: number, bank and, in an edit, the cheque's own code.
    return verificar(modo, QStringLiteral("Select * From CH_IMP C"),
        QStringLiteral("Where C.NUMERO_CHEQUE = ") + kTexto + "\nAnd C.CODIGO_BANCO = " + kTexto,
        { numeroCheque, codigoBanco }, QStringLiteral("And C.CODIGO_CHEQUE <> ?"), codigoNumerico(codigoCheque));
}

bool Existe_Duplicata_Receber(const QString& modo, const QString& numeroDuplicata, const QString& ordem)
{
    return verificar(modo, QStringLiteral("Select * From DUP_REC R"),
        QStringLiteral("Where R.NUMERO_DUPLIC = ") + kTexto, { numeroDuplicata }, QStringLiteral("And R.ORDEM <> ?"),
        ordem);
}

bool Existe_Documento_Pagar(const QString& modo, const QString& numeroDocumento, const QString& chave)
{
    return verificar(modo, QStringLiteral("Select * From DUP_PAG P"), QStringLiteral("Where P.NUMERO_DOC = ") + kTexto,
        { numeroDocumento }, QStringLiteral("And P.CHAVE_DUP_PAG <> ?"), chave);
}

bool Existe_Conta_Bancaria(const QString& modo, const QString& numeroConta, const QString& codigo)
{
    return verificar(modo, QStringLiteral("Select * From CTA_BAN C"),
        QStringLiteral("Where C.NUMERO_CONTA = ") + kTexto, { numeroConta }, QStringLiteral("And C.CODIGO <> ?"),
        codigo);
}

bool Existe_Banco(const QString& modo, const QString& codigoBanco, const QString& ordem)
{
    return verificar(modo, QStringLiteral("Select * From BANCOS B"), QStringLiteral("Where B.CODIGO = ") + kTexto,
        { codigoBanco }, QStringLiteral("And B.ORDEM <> ?"), ordem);
}

bool Existe_Medida(const QString& modo, const QString& medida)
{
    return verificar(
        modo, QStringLiteral("Select * From MEDIDAS M"), QStringLiteral("Where M.MEDIDA = ") + kTexto, { medida });
}

bool Existe_Natureza_Operacao(const QString& modo, const QString& codigo)
{
    return verificar(
        modo, QStringLiteral("Select * From NAT_OPER N"), QStringLiteral("Where N.CODIGO_NATUREZA = ?"), { codigo });
}

bool Existe_Tributo(const QString& modo, const QString& codigo, const QString& filial)
{
    return verificar(modo, QStringLiteral("Select * From TRIBUTOS T"),
        QStringLiteral("Where T.CODIGO = ") + kTexto + "\nAnd T.CODIGO_FILIAL = ?",
        { codigo, Somente_Numeros_Zeros(filial, 0).toLongLong() });
}

bool Verifica_Nome_Duplicado(const QString& modo, const QString& tabela, const QString& colunaNome, const QString& nome,
    const QString& colunaChave, const QString& chave, const QString& descricao)
{
    // Tested before the mode is looked at, so an empty name stops the caller in every mode. The
    // trim serves this test alone; the search below uses the name with its blanks.
    if (aparar(nome).isEmpty()) {
        // descricao is joined straight to the "d", so it has to begin with the article: "o
        // cliente" gives "O nome do cliente".
        ExibeMsg(QStringLiteral("O nome d") + descricao + " deve ser informado." + "|" + "|" + "Digite um nome.",
            QStringLiteral("ERRO NOME"), MsgErro);
        throw AbortoSilencioso();
    }
    const QString tab = tabela.toUpper();
    const QString coluna = colunaNome.toUpper();
    // Table and column names cannot be bound as parameters and become part of the statement text,
    // so each one goes through exigirNomeSql before the text is built.
    exigirNomeSql(tab);
    exigirNomeSql(coluna);
    exigirNomeSql(colunaChave);
    bool achou = false;
    {
        // The inner block ends the life of the cursor object before a message box opens, and also
        // when the query throws.
        CursorOcupado cursor;
        achou = verificar(modo, QStringLiteral("Select * From ") + tab,
            QStringLiteral("Where ") + coluna + " = " + kTexto, { nome.toUpper() },
            QStringLiteral("And ") + colunaChave + " <> " + kTexto, chave);
    }
    if (!achou)
        return false;
    ExibeMsg(QStringLiteral("[") + colunaNome + "]" + "|" + "|" + "O nome d" + descricao + " foi duplicado," + "|"
            + "já existe um nome igual a este. " + "|"
            + "Se necessário acrescente um ponto no final do nome para diferenciar. " + "|" + "(Erro-201404261118)",
        QStringLiteral("ERRO NOME"), MsgErro);
    // The function has no path that returns true: a caller either gets false or is left through
    // this exception.
    throw AbortoSilencioso();
}

bool Verifica_Numero_Duplicado(const QString& modo, const QString& tabela, const QString& numero, const QString& chave,
    const QString& descricao, const QString& colunaNumero, const QString& colunaChave)
{
    // Unlike the name check, an empty number is not refused here but searched like any other
    // value.
    const QString tab = tabela.toUpper();
    exigirNomeSql(tab);
    exigirNomeSql(colunaNumero);
    exigirNomeSql(colunaChave);
    const bool achou = verificar(modo, QStringLiteral("Select * From ") + tab,
        QStringLiteral("Where ") + colunaNumero + " = " + kTexto, { numero },
        QStringLiteral("And ") + colunaChave + " <> " + kTexto, chave);
    if (!achou)
        return false;
    ExibeMsg(QStringLiteral("[") + numero.toUpper() + "]" + "|" + "|" + QStringLiteral(u"O número d") + descricao
            + " foi duplicado," + "|" + "já existe um número igual a este.",
        QStringLiteral(u"ERRO NÚMERO"), MsgErro);
    throw AbortoSilencioso();
}

} // namespace pellurix
