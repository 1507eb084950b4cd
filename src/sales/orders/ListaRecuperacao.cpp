/*
 * Lists the saved copies of unfinished documents, decides who may act on one, words the question
 * asked before recovery and deletes a copy. The list is read from RECUPERA_DOC and its detail rows
 * into DocumentoARecuperar records, and the other functions work on such a record without reading
 * the table again. A seller number of zero or less means the copy belongs to no seller, which both
 * ownership checks rely on.
 */
#include "sales/orders/ListaRecuperacao.h"

#include "platform/Sistema.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/Acesso.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
QString documentosDoTipo(int tipo)
{
    if (tipo == 2)
        return QStringLiteral("('NFE')");
    if (tipo == 3)
        return QStringLiteral("('COMPRA')");
    // Any type other than 2 and 3 falls back to quotes and orders.
    return QStringLiteral("('ORCAMENTO','PEDIDO')");
}

QList<DocumentoARecuperar> ler(int tipo, int atual, bool doUsuario)
{
    const QString nome = tipo <= 1 ? QStringLiteral("CLI_EDIT_NOME") : QString();
    // The left joins keep a copy in the list when its seller, branch or details are gone. COALESCE
    // matters in the filter: a NULL seller would satisfy neither = nor <>, and the copy would
    // vanish from both lists. The bound values follow the order of the question marks: field name,
    // current copy, user.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT R.CODIGO, R.DATA_HORA_LOG, COALESCE(R.VENDEDOR, 0), R.VENDEDOR || '-' || F.NOME, "
                       "R.DOCUMENTO, VB.NR_PED_ORC_OS, R.FILIAL || '-' || FI.APELIDO, "
                       "SUBSTRING(DN.DADO FROM 1 FOR 25), DV.DADO, R.NOME_USUARIO_WINDOWS, R.NOME_MAQUINA "
                       "FROM RECUPERA_DOC R "
                       "LEFT JOIN FUNCIONA F ON F.CODIGO = R.VENDEDOR "
                       "LEFT JOIN FILIAIS FI ON FI.CODIGO = R.FILIAL "
                       "LEFT JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = R.CHAVE_DOCUMENTO "
                       "LEFT JOIN RECUPERA_DOC_DADOS DN ON DN.CODIGO_RECUPERA_DOC = R.CODIGO AND DN.TIPO = 'CLIENTE' "
                       "AND DN.CAMPO = ? "
                       "LEFT JOIN RECUPERA_DOC_DADOS DV ON DV.CODIGO_RECUPERA_DOC = R.CODIGO AND DV.TIPO = 'CLIENTE' "
                       "AND DV.CAMPO = 'VALOR_TOT_DOC' "
                       "WHERE R.DOCUMENTO IN ")
            + documentosDoTipo(tipo) + QStringLiteral(" AND R.CODIGO <> ? AND ")
            + (doUsuario ? QStringLiteral("COALESCE(R.VENDEDOR, 0) = ? ")
                         : QStringLiteral("COALESCE(R.VENDEDOR, 0) <> ? "))
            + QStringLiteral("ORDER BY R.DATA_HORA_LOG DESC, R.CODIGO DESC"),
        { nome, atual, sessao().iCodigoUsuario });
    QList<DocumentoARecuperar> linhas;
    while (q.next()) {
        const CamposDaConsulta c(q);
        DocumentoARecuperar d;
        // The numbers are positions in the SELECT above, so a column added or moved there shifts
        // them here.
        d.CODIGO = c.texto(0).toInt();
        d.DATA_HORA_LOG = q.value(1).toDateTime();
        d.vendedor = c.texto(2).toInt();
        d.VEND = c.texto(3).trimmed();
        d.DOCUMENTO = c.texto(4).trimmed();
        d.NR_DOC = c.texto(5).trimmed();
        d.APELIDO = c.texto(6).trimmed();
        d.NOME = c.texto(7).trimmed();
        d.VALOR = c.texto(8).trimmed();
        d.NOME_USUARIO_WINDOWS = c.texto(9).trimmed();
        d.NOME_MAQUINA = c.texto(10).trimmed();
        linhas.append(d);
    }
    return linhas;
}
} // namespace

QList<DocumentoARecuperar> Lista_Documentos_Recuperar(int tipoDocRecuperacao, int codigoRecuperacaoAtual)
{
    // The two reads split the copies between them without overlap: the logged user's own come
    // first, then the rest, each part newest first.
    return ler(tipoDocRecuperacao, codigoRecuperacaoAtual, true)
        + ler(tipoDocRecuperacao, codigoRecuperacaoAtual, false);
}

bool Autoriza_Vendedor(const QString& acao, const DocumentoARecuperar& documento, std::optional<int> usuarioDaSenha)
{
    if (documento.vendedor <= 0)
        return true;
    // No password given ends without a message; only a user who was identified and refused is told
    // why.
    if (!usuarioDaSenha)
        return false;
    // Passes the seller who owns the copy, or a principal user for anyone's copy.
    if (*usuarioDaSenha == documento.vendedor || Verifica_Usuario_Principal(*usuarioDaSenha))
        return true;
    ExibeMsg(QStringLiteral(u"Usuário não autorizado a ") + acao.toLower() + QStringLiteral(" o documento de ")
            + documento.VEND + QLatin1Char('.'),
        QString(), MsgInformacao);
    return false;
}

bool Sem_Vendedor_De_Outro_Usuario(const DocumentoARecuperar& documento)
{
    // The system name is cut to 100 characters before an exact, case-sensitive comparison, so a
    // longer name matches only a stored one cut the same way.
    return documento.vendedor <= 0 && documento.NOME_USUARIO_WINDOWS != plataforma::usuarioSistema().left(100);
}

QString Pergunta_Recuperar(const DocumentoARecuperar& d)
{
    QString texto = QStringLiteral("Seu documento ") + (d.NR_DOC.isEmpty() ? QString() : d.NR_DOC + QLatin1Char(' '))
        + QStringLiteral(u"será recuperado, prosseguir?||");
    // The client line is left out when it would tell nothing: no name, or just the consumer.
    if (!d.NOME.isEmpty() && d.NOME != QLatin1String("CONSUMIDOR"))
        texto += QStringLiteral("Cliente: ") + d.NOME + QLatin1Char('|');
    return texto + QStringLiteral("Valor..: ") + d.VALOR;
}

bool Exclui_Recuperacao(const DocumentoARecuperar& d)
{
    // Declared outside the try so the text outlives the unit of work, which is destroyed before
    // the handler runs.
    QString erro;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Exclui_Recuperacao"));
        // Details go before the row they refer to, and both deletions share one unit, so a failure
        // between them leaves the copy whole.
        RodaSqlGenerico(
            QStringLiteral("DELETE FROM RECUPERA_DOC_DADOS WHERE CODIGO_RECUPERA_DOC = ?"), unidade, { d.CODIGO });
        RodaSqlGenerico(QStringLiteral("DELETE FROM RECUPERA_DOC WHERE CODIGO = ?"), unidade, { d.CODIGO });
        // Written in the same unit as the deletions, so the audit entry and the removal stand or
        // fall together.
        Auditoria_Sistema(QStringLiteral("E"),
            QStringLiteral("Excluiu Recup. Doc. Pedido ") + d.NOME_MAQUINA + QStringLiteral(" - ") + d.NOME.left(15)
                + QStringLiteral(" - ") + d.VEND,
            unidade);
        unidade.commit();
        return true;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    // Told after the rollback, never while the unit of work holds its locks.
    ExibeMsg(QStringLiteral(u"Ocorreu um erro ao excluir recuperação de pedido:||") + erro, QStringLiteral(u"Atenção!"),
        MsgErro);
    return false;
}

} // namespace pellurix
