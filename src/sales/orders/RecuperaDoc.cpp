/*
 * Keeps a journal of a document while it is being typed, as one master row in RECUPERA_DOC and one
 * row per field in RECUPERA_DOC_DADOS. Inicia_Documento must come first: it obtains iCodigo, the
 * key the other calls write under, and decides whether item and client values are kept. An iCodigo
 * of 0 means no journal, and the writing calls then do nothing. Finaliza_Documento removes the
 * rows and returns to that state. Database errors are caught here, leaving a message or nothing,
 * so that the sale goes on.
 */
#include "sales/orders/RecuperaDoc.h"

#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

namespace pellurix {

namespace {
// Codes of 0 or below mean "none" in memory and are stored as NULL, not as a reference to a row 0.
QVariant nuloSeNaoPositivo(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant();
}

bool configSimRecuperaDoc(const char* chave)
{
    // The value is trimmed before the comparison, so "S" followed by blanks still counts as yes.
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed()
        == QLatin1String("S");
}
} // namespace

QString TRecuperaDoc::Nome_Documento(int tipo)
{
    // The type is used as the index, so the order of the names is fixed: 0 gives PEDIDO and 3
    // gives COMPRA. A number outside 0 to 3 gives an empty text.
    static const char* nomes[] = { "PEDIDO", "ORCAMENTO", "NFE", "COMPRA" };
    return tipo >= 0 && tipo < 4 ? QString::fromLatin1(nomes[tipo]) : QString();
}

QString TRecuperaDoc::Nome_Operacao(int operacao)
{
    // Anything that is not ALTERACAO is recorded as an insertion.
    return operacao == ALTERACAO ? QStringLiteral("ALTERACAO") : QStringLiteral("INSERCAO");
}

QString TRecuperaDoc::Nome_Tipo_Dado(int tipo)
{
    return tipo == CLIENTE ? QStringLiteral("CLIENTE") : QStringLiteral("ITEM");
}

void TRecuperaDoc::falha(const QString& erro)
{
    // The message replaces the previous one and nothing is thrown; a caller learns of the failure
    // by the false returned and reads the text here.
    sMensagemErro
        = QStringLiteral(u"Não se preocupe com este erro, apenas mande essa mensagem para o suporte.|Continue "
                         u"trabalhando normalmente.||")
        + erro;
}

// Returns true also when the journal is switched off, since that is no error. After a failure
// iCodigo is back at 0, so the writes that follow are skipped instead of pointing to a master row
// that does not exist.
bool TRecuperaDoc::Inicia_Documento(int tipo, int operacao, int vendedor, int filial, int chave)
{
    TipoDocumento = tipo;
    TipoOperacao = operacao;
    iChaveDocumento = chave;
    iFilial = filial;
    const bool venda = tipo == PEDIDO || tipo == ORCAMENTO;
    // Values are kept for orders and quotes alone, each kind under its own setting. Other
    // documents can still get a master row, but no field values.
    bGravarItens = venda && configSimRecuperaDoc("RECUPERA_DOC_PED-ITENS");
    bGravarCliente = venda && configSimRecuperaDoc("RECUPERA_DOC_PED-CLIENTE");
    if (!Recuperacao_Habilitada()) {
        iCodigo = 0;
        return true;
    }
    try {
        iCodigo = int(Proximo_Codigo(QStringLiteral("RECUPERA_DOC"), QStringLiteral("CODIGO")));
    } catch (const std::exception&) {
        // An exception is turned into 0 so that it ends in the same message as a key that could
        // not be obtained.
        iCodigo = 0;
    }
    if (iCodigo <= 0) {
        falha(QStringLiteral(u"MSG-11042024152133 - Não foi possível obter o código para inserir o registro de "
                             u"recuperação de dados."));
        return false;
    }
    try {
        // The master row has its own unit of work and is committed at once, so the values written
        // later, in whatever transaction, find it there.
        UnidadeDeTrabalho unidade(QStringLiteral("TRecuperaDoc.Inicia_Documento"));
        const Sessao& s = sessao();
        RodaSqlGenerico(
            QStringLiteral("INSERT INTO RECUPERA_DOC (CODIGO, DOCUMENTO, OPERACAO, CHAVE_DOCUMENTO, FILIAL, "
                           "VENDEDOR, USUARIO_LOGIN, USUARIO_AUTORIZADOR, DATA_HORA_LOG, IP_OPERADOR, "
                           "NOME_MAQUINA, NOME_USUARIO_WINDOWS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            unidade,
            { iCodigo, Nome_Documento(tipo), Nome_Operacao(operacao), nuloSeNaoPositivo(chave), filial,
                nuloSeNaoPositivo(vendedor), s.iCodigoUsuario, nuloSeNaoPositivo(s.iCodigoAutorizador),
                plataforma::agora(), plataforma::ipLocal().left(30), plataforma::nomeComputador().left(100),
                plataforma::usuarioSistema().left(100) });
        // Without this commit the row would not outlast the unit, and later values would refer to
        // a missing master.
        unidade.commit();
    } catch (const std::exception& e) {
        iCodigo = 0;
        falha(
            QStringLiteral(u"MSG-11042024152215 - Erro ao inserir Recuperação de Dados (registro mestre), verifique: ")
            + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool TRecuperaDoc::Grava_Dado(
    int tipoDado, int ordem, TDescTransacao* transacao, const QString& valor, const QString& nome)
{
    return Grava_Dados(tipoDado, ordem, transacao, { { nome, valor } });
}

// Writes each pair as an update when the field already has a row and as an insert otherwise. True
// also covers the case where this kind of data is not being kept.
bool TRecuperaDoc::Grava_Dados(
    int tipoDado, int ordem, TDescTransacao* transacao, const QList<QPair<QString, QString>>& valores)
{
    if (iCodigo <= 0 || !(tipoDado == ITEM ? bGravarItens : bGravarCliente))
        return true;
    const QString tipo = Nome_Tipo_Dado(tipoDado);
    // A document has one set of client fields, so they are all stored under order 0, whatever
    // order was passed; searching and inserting must use this same number.
    const int ordemGravada = tipoDado == CLIENTE ? 0 : ordem;
    std::optional<UnidadeDeTrabalho> propria;
    // Without a transaction from the caller a private one is opened. It is declared outside the
    // try block, so it outlives emUso, which refers to it.
    if (!transacao) {
        propria.emplace(QStringLiteral("TRecuperaDoc.Grava_Dado"));
        transacao = &propria->transacao();
    }
    // These live outside the try block so that the error message can tell which field failed and
    // whether it was being inserted or changed.
    QString nome;
    QString valor;
    bool inserindo = true;
    try {
        // The SELECT takes no transaction argument; this guard puts it in the same transaction as
        // the writes, so it sees rows written there and not yet committed.
        TransacaoEmUso emUso(*transacao);
        // The existing fields are read once into a map from name to key, which spares a query for
        // each value.
        QHash<QString, int> existentes;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT CAMPO, CODIGO FROM RECUPERA_DOC_DADOS WHERE "
                                                    "CODIGO_RECUPERA_DOC = ? AND TIPO = ? AND ORDEM_ITEM = ?"),
            { iCodigo, tipo, ordemGravada });
        while (q.next())
            existentes.insert(textoDoCampo(q, 0), textoDoCampo(q, 1).toInt());
        qint64 proximo = 0;
        for (const auto& [n, v] : valores) {
            nome = n;
            valor = v;
            const auto achado = existentes.constFind(nome);
            inserindo = achado == existentes.cend();
            if (inserindo) {
                // A blank client field that was never recorded gets no row. One already recorded
                // goes to the update below, so clearing a field is kept as well. Blank item values
                // are inserted.
                if (tipoDado == CLIENTE && valor.trimmed().isEmpty())
                    continue;
                // The highest key + 1, taken once and stepped in this transaction.
                proximo = proximo > 0 ? proximo + 1
                                      : Proximo_Codigo(QStringLiteral("RECUPERA_DOC_DADOS"), QStringLiteral("CODIGO"));
                if (proximo <= 0) {
                    falha(QStringLiteral(u"MSG-11042024161611 Não foi possível obter o código para inserir o registro "
                                         u"detalhe de recuperação de dados."));
                    return false;
                }
                // With 500 as the highest key, three new fields get 501, 502 and 503 from a single
                // lookup. Values are cut at 1000 characters.
                RodaSqlGenerico(QStringLiteral("INSERT INTO RECUPERA_DOC_DADOS (CODIGO, CODIGO_RECUPERA_DOC, TIPO, "
                                               "ORDEM_ITEM, CAMPO, DADO) VALUES (?, ?, ?, ?, ?, ?)"),
                    *transacao, { proximo, iCodigo, tipo, ordemGravada, nome, valor.left(1000) });
            } else {
                RodaSqlGenerico(QStringLiteral("UPDATE RECUPERA_DOC_DADOS SET DADO = ? WHERE CODIGO = ?"), *transacao,
                    { valor.left(1000), *achado });
            }
        }
        // Only the private unit is committed here; the caller's transaction stays open, and its
        // outcome decides whether these values remain.
        if (propria)
            propria->commit();
    } catch (const std::exception& e) {
        falha(QStringLiteral("MSG-11042024162112|Erro ao ")
            + (inserindo ? QStringLiteral("INSERIR") : QStringLiteral("ALTERAR"))
            + QStringLiteral(u" Recuperação de Dados (") + nome + QStringLiteral(" - ") + valor
            + QStringLiteral(")|Erro: ") + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

namespace {
// INSERT ... SELECT of n values with consecutive keys after the highest one (the descending index on
// CODIGO answers MAX at once); the statement is kept prepared by the connection, one per size.
QString insercaoDeItem(int quantidade)
{
    // Each value is a one-row SELECT from RDB$DATABASE, numbered from 1. The casts are needed
    // because Firebird cannot infer the type of a bare parameter in a select list; they also limit
    // a field name to 40 characters.
    QStringList linhas;
    for (int i = 1; i <= quantidade; ++i)
        linhas << QStringLiteral("SELECT %1 AS N, CAST(? AS VARCHAR(40)) AS CAMPO, CAST(? AS VARCHAR(1000)) AS DADO "
                                 "FROM RDB$DATABASE")
                      .arg(i);
    // The markers are filled in text order: journal key, item order, then name and value by turns.
    // With 500 as the highest key, three values get 501 to 503; in an empty table COALESCE makes
    // them 1 to 3.
    return QStringLiteral("INSERT INTO RECUPERA_DOC_DADOS (CODIGO, CODIGO_RECUPERA_DOC, TIPO, ORDEM_ITEM, CAMPO, DADO) "
                          "SELECT K.MAIOR + V.N, ?, 'ITEM', ?, V.CAMPO, V.DADO FROM (SELECT COALESCE(MAX(CODIGO), 0) "
                          "AS MAIOR FROM RECUPERA_DOC_DADOS) K CROSS JOIN (")
        + linhas.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") V");
}
} // namespace

// Replaces the whole set of fields of one item in a single insert, instead of comparing field by
// field as Grava_Dados does. It needs the caller's transaction and does not commit it. An empty
// list changes nothing, not even rows written before.
bool TRecuperaDoc::Grava_Item(int ordem, TDescTransacao& transacao, const QList<QPair<QString, QString>>& valores)
{
    if (iCodigo <= 0 || !bGravarItens || valores.isEmpty())
        return true;
    // The set remembers which orders were written, so the first write of an item goes without a
    // DELETE.
    const bool regravando = m_itensGravados.contains(ordem);
    try {
        if (regravando)
            RodaSqlGenerico(QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ? AND TIPO = "
                                           "'ITEM' AND ORDEM_ITEM = ?"),
                transacao, { iCodigo, ordem });
        // The order here must match the markers in insercaoDeItem: the two keys first, then the
        // pairs.
        QVariantList parametros { iCodigo, ordem };
        for (const auto& [nome, valor] : valores)
            parametros << nome << valor.left(1000);
        RodaSqlGenerico(insercaoDeItem(int(valores.size())), transacao, parametros);
    } catch (const std::exception& e) {
        // One statement carries all the fields, so the message can name just the first pair; the
        // guard at the top ensures there is one.
        falha(QStringLiteral("MSG-11042024162112|Erro ao ")
            + (regravando ? QStringLiteral("ALTERAR") : QStringLiteral("INSERIR"))
            + QStringLiteral(u" Recuperação de Dados (") + valores.first().first + QStringLiteral(" - ")
            + valores.first().second + QStringLiteral(")|Erro: ") + QLatin1Char('\n') + QString::fromUtf8(e.what()));
        return false;
    }
    // Marked before the caller commits. If he rolls back, the next write merely runs a DELETE that
    // finds no rows.
    m_itensGravados.insert(ordem);
    return true;
}

// Removes the fields of one item and closes the gap in the numbering, so that the journal keeps
// the orders 1 to n.
void TRecuperaDoc::Exclui_Item(int ordem)
{
    if (iCodigo <= 0)
        return;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TRecuperaDoc.Exclui_Item"));
        RodaSqlGenerico(QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ? AND TIPO = 'ITEM' "
                                       "AND ORDEM_ITEM = ?"),
            unidade, { iCodigo, ordem });
        QList<int> ordens;
        {
            // The inner block ends the query and the guard before the renumbering starts.
            TransacaoEmUso emUso(unidade);
            QSqlQuery q
                = Executa_Select(QStringLiteral("SELECT DISTINCT ORDEM_ITEM FROM RECUPERA_DOC_DADOS WHERE "
                                                "CODIGO_RECUPERA_DOC = ? AND TIPO = 'ITEM' ORDER BY ORDEM_ITEM"),
                    { iCodigo });
            while (q.next())
                ordens << textoDoCampo(q, 0).toInt();
        }
        // Ascending, so a lower number is always free when a row moves down to it.
        for (int i = 0; i < ordens.size(); ++i)
            if (ordens[i] != i + 1)
                RodaSqlGenerico(QStringLiteral("UPDATE RECUPERA_DOC_DADOS SET ORDEM_ITEM = ? WHERE "
                                               "CODIGO_RECUPERA_DOC = ? AND TIPO = 'ITEM' AND ORDEM_ITEM = ?"),
                    unidade, { i + 1, iCodigo, ordens[i] });
        // Deletion and renumbering are committed together, so a failure halfway cannot leave a
        // journal with a gap or with two items under one number. With 1, 2, 4 and 5 left after
        // deleting 3, row 4 becomes 3 and then 5 becomes 4.
        unidade.commit();
        // The set is rebuilt after the commit, so on an error it still matches the old numbering
        // in the database.
        m_itensGravados.clear();
        for (int i = 1; i <= ordens.size(); ++i)
            m_itensGravados.insert(i);
    } catch (const std::exception&) {
        // The journal never stops the sale.
    }
}

// The column name is joined into the SQL text because a column cannot be a parameter; it must be a
// fixed name from the code, as in the three callers below, and never typed data. Errors are
// dropped, since the journal must not interrupt the sale.
void TRecuperaDoc::atualizaMestre(const QString& coluna, const QVariant& valor)
{
    if (iCodigo <= 0)
        return;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TRecuperaDoc.Atualiza"));
        RodaSqlGenerico(QStringLiteral("UPDATE RECUPERA_DOC SET ") + coluna + QStringLiteral(" = ? WHERE CODIGO = ?"),
            unidade, { valor, iCodigo });
        unidade.commit();
    } catch (const std::exception&) {
    }
}

void TRecuperaDoc::Atualiza_Filial(int filial)
{
    atualizaMestre(QStringLiteral("FILIAL"), filial);
}

void TRecuperaDoc::Atualiza_Vendedor(int vendedor)
{
    atualizaMestre(QStringLiteral("VENDEDOR"), nuloSeNaoPositivo(vendedor));
}

void TRecuperaDoc::Atualiza_Tipo_Documento(int tipo)
{
    // The member changes even with no journal open. The flags for items and client stay as
    // Inicia_Documento set them, which suits a change between order and quote, as both are sales.
    TipoDocumento = tipo;
    atualizaMestre(QStringLiteral("DOCUMENTO"), Nome_Documento(tipo));
}

// Removes this journal and, for a document with a saved key, also the others recorded under that
// key, such as those left by earlier openings of it.
void TRecuperaDoc::Finaliza_Documento()
{
    if (iCodigo <= 0)
        return;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TRecuperaDoc.Finaliza_Documento"));
        // The values go with their master row: nothing of the journal is left behind.
        RodaSqlGenerico(
            QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ?"), unidade, { iCodigo });
        RodaSqlGenerico(QStringLiteral("DELETE FROM RECUPERA_DOC WHERE CODIGO = ?"), unidade, { iCodigo });
        // A document without a key has nothing more to look for. In this pair the values must go
        // first, because they are found through the master rows that the second statement deletes.
        if (iChaveDocumento > 0) {
            RodaSqlGenerico(QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC IN (SELECT CODIGO "
                                           "FROM RECUPERA_DOC WHERE CHAVE_DOCUMENTO = ?)"),
                unidade, { iChaveDocumento });
            RodaSqlGenerico(
                QStringLiteral("DELETE FROM RECUPERA_DOC WHERE CHAVE_DOCUMENTO = ?"), unidade, { iChaveDocumento });
        }
        unidade.commit();
    } catch (const std::exception&) {
    }
    // Done even when the deletion failed: the object stops writing either way, and
    // Inicia_Documento has to be called before it records again.
    iCodigo = 0;
    m_itensGravados.clear();
}

// Looks for a journal of any branch, user or type other than the current one. With iCodigo at 0
// any journal with a positive key counts, and FIRST 1 ends the search at the first hit. A failed
// query answers false, as if there were none.
bool TRecuperaDoc::Existe_Outro_Documento() const
{
    try {
        return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM RECUPERA_DOC WHERE CODIGO <> ?"), { iCodigo })
            .next();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix
