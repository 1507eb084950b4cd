/*
 * Copies one local sale to the shared remote base, or deletes it there. The sale is first read
 * whole from the local tables and turned into a list of statements with their values; that list
 * then runs in a single remote transaction, repeated through Repete_MySQL when an attempt fails.
 * Since the list is complete before the first attempt, each repetition sends the same data without
 * reading the local tables again. The firm's client code and the sale's key together pick out the
 * remote rows, so both belong in every statement.
 */
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/Remoto.h"
#include "shared/remoto/RepeticaoMySQL.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::remoto {

namespace {

// One statement of the sale on the base, ready to run.
struct Comando {
    QString sql;
    QVariantList valores;
    QString codigo; // the question's code when it fails
};

// Fields of the current local row by name: digits, exact numbers with a point, dates, texts.
class Campos {
public:
    // Keeps a reference, not a copy: the query must outlive this object, and the fields read are
    // those of the row the query stands on at that moment.
    explicit Campos(const QSqlQuery& q)
        : m_q(q)
    {
    }
    int indice(const char* nome) const { return m_q.record().indexOf(QString::fromLatin1(nome)); }
    // An absent column and a null both give an empty text, so callers need not test for either.
    QString texto(const char* nome) const
    {
        const int i = indice(nome);
        return i < 0 || m_q.isNull(i) ? QString() : m_q.value(i).toString();
    }
    QVariant valor(const char* nome) const
    {
        const int i = indice(nome);
        return i < 0 ? QVariant() : m_q.value(i);
    }
    QString digitos(const char* nome) const { return Somente_Numeros_Zeros(texto(nome), 0); }
    // An absent column counts as "0"; the number travels as text, which spares it the rounding of
    // a double.
    QString numero(const char* nome) const
    {
        const int i = indice(nome);
        return i < 0 ? QStringLiteral("0") : decimalDoCampo(m_q, i).toString();
    }
    QVariant data(const char* nome) const
    {
        const int i = indice(nome);
        // A null that still has the date type, so the driver binds NULL for a missing date instead
        // of an empty text.
        if (i < 0 || m_q.isNull(i))
            return QVariant(QMetaType::fromType<QDate>());
        return m_q.value(i).toDate();
    }

private:
    const QSqlQuery& m_q;
};

// For n = 3 it gives "? , ? , ?"; n must equal the number of columns listed and of values bound.
QString marcadores(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(" , "));
}

// The statements that replace the firm's copy of the sale in the base; false when the local sale is missing.
bool comandosDaVenda(int chave, const QString& cliente, std::vector<Comando>& comandos)
{
    QSqlQuery vb
        = Executa_Select(QStringLiteral(" select VB.* from VEN_BASIC VB where VB.CHAVE_TABELA = ?"), { chave });
    if (!vb.next())
        return false;
    QSqlQuery vo = Executa_Select(QStringLiteral(" select VO.* from VEN_ORCA VO where VO.CHAVE_TABELA = ?"), { chave });
    // The sale may have no VEN_ORCA row. It is sent all the same, with the customer's name,
    // address and documents empty.
    const bool temOrca = vo.next();
    const Campos b(vb);
    const Campos o(vo);
    // Reads of VEN_ORCA go through this guard because without a row the query stands on no record
    // to read from.
    const auto doOrca = [&](const char* nome) { return temOrca ? o.texto(nome) : QString(); };
    const QString chaveTexto = QString::number(chave);

    // The deletes come before the inserts, so sending a sale again replaces its rows instead of
    // adding a second set; on a first send they simply match nothing. They share the transaction
    // with the inserts, so a later failure brings the old copy back.
    for (const char* tabela : { "VEN_ITENS", "VEN_PLANO", "VEN_BASIC" }) {
        static const QHash<QString, QString> codigos = {
            { QStringLiteral("VEN_ITENS"), QStringLiteral("MSG-13052015204115x") },
            { QStringLiteral("VEN_PLANO"), QStringLiteral("MSG-13052015204221x") },
            { QStringLiteral("VEN_BASIC"), QStringLiteral("MSG-13052015204331x") },
        };
        const QString nome = QString::fromLatin1(tabela);
        comandos.push_back(
            { QStringLiteral("delete from ") + nome + QStringLiteral(" where COD_NORVADESK = ? and CHAVE_TABELA = ?"),
                { cliente, chaveTexto }, codigos.value(nome) });
    }

    // The fallback looks at the raw field: only a blank seller becomes "001", whose name is then
    // looked up as employee 1.
    QString vendedor = b.digitos("CODIGO_VENDEDOR");
    if (b.texto("CODIGO_VENDEDOR").trimmed().isEmpty())
        vendedor = QStringLiteral("001");
    // The volumes of VEN_ORCA take precedence when that row and column exist; otherwise those of
    // VEN_BASIC are sent.
    const QString volumes = temOrca && o.indice("VOLUMES") >= 0 ? o.numero("VOLUMES") : b.numero("VOLUMES");
    // Column list, marker count and values are matched by position alone: 31 of each. A new column
    // needs all three changed together, at the same place.
    comandos.push_back(
        { QStringLiteral("insert into VEN_BASIC (COD_NORVADESK,CHAVE_TABELA,NR_CUPOM_FISCAL,DATA_EMISSAO,"
                         "DESCONTO_PERCENT,DESCONTO_VALOR,CODIGO_CLIENTE,VR_TOTAL_LIQUIDO,FILIAL,HORA,TIPO_DOC,"
                         "MAO_OBRA,COD_VENDEDOR,NOME_VENDEDOR,VR_RECEBIDO,CLIENTE_NOME,CLIENTE_FANTASIA,"
                         "CLIENTE_ENDERECO,CLIENTE_CIDADE,CLIENTE_BAIRRO,CLIENTE_FONE1,CLIENTE_FONE2,"
                         "CLIENTE_CGC_CPF,CLIENTE_INSC_EST_RG,CLIENTE_ESTADO,CLIENTE_CEP,NR_PED_ORC_OS,VOLUMES,DF,"
                         "FRETE,CANCELADO ) values (")
                + marcadores(31) + QStringLiteral(")"),
            { cliente, chaveTexto, b.digitos("NR_CUPOM_FISCAL"), b.data("DATA_EMISSAO"), b.numero("DESCONTO_PERCENT"),
                b.numero("DESCONTO_VALOR"), b.digitos("CODIGO_CLIENTE"), b.numero("VR_TOTAL_LIQUIDO"),
                b.digitos("FILIAL"), b.valor("HORA"), b.texto("TIPO_DOC"), b.numero("MAO_OBRA"), vendedor,
                Nome_Funcionario(vendedor.toInt()), b.numero("VR_RECEBIDO"), doOrca("CLIENTE"), doOrca("NOME_FANTASIA"),
                doOrca("ENDERECO"), doOrca("CIDADE"), doOrca("BAIRRO"), doOrca("FONE1"), doOrca("FONE2"),
                doOrca("CGC_CPF"), doOrca("INSC_EST_RG"), doOrca("ESTADO"), doOrca("CEP"), b.texto("NR_PED_ORC_OS"),
                volumes, b.texto("DF"), b.numero("FRETE"), b.texto("CANCELADO") },
            QStringLiteral("MSG-13052015204505x") });

    const int filial = b.digitos("FILIAL").toInt();
    // The outer join keeps an item whose product is no longer in PRODUTOS; its name and unit then
    // go out empty.
    QSqlQuery itens = Executa_Select(
        QStringLiteral(" select VEN_ITENS.*, PRODUTOS.NOME AS NOME_PROD, PRODUTOS.MEDIDA AS MEDIDA from VEN_ITENS "
                       "VEN_ITENS LEFT OUTER JOIN PRODUTOS ON (PRODUTOS.CODIGO = VEN_ITENS.CODIGO_PRODUTO) where "
                       "VEN_ITENS.CHAVE_TABELA = ? order by VEN_ITENS.ORDEM "),
        { chave });
    while (itens.next()) {
        const Campos i(itens);
        // Declared inside the loop, so an item never inherits the tax code of the one before it.
        QString tributo;
        Codigo_Tributo_Produto(false, i.texto("CODIGO_PRODUTO"), filial, tributo);
        // The product code is sent as plain text, unlike ORDEM: a code such as 000000123.45 has a
        // point that must survive. Eleven columns, markers and values.
        comandos.push_back({ QStringLiteral("insert into VEN_ITENS (COD_NORVADESK,CHAVE_TABELA,ORDEM,CODIGO_PRODUTO,"
                                            "QTDE,VALOR_UNITARIO,VALOR_TOTAL,VALOR_TOTAL_COM_DESCONTO,NOME_PROD,"
                                            "COD_TRIBUTO,MEDIDA ) values ( ")
                + marcadores(11) + QStringLiteral(" ) "),
            { cliente, chaveTexto, i.digitos("ORDEM"), i.texto("CODIGO_PRODUTO"), i.numero("QTDE"),
                i.numero("VALOR_UNITARIO"), i.numero("VALOR_TOTAL"), i.numero("VALOR_TOTAL_COM_DESCONTO"),
                i.texto("NOME_PROD"), tributo, i.texto("MEDIDA") },
            QStringLiteral("MSG-13052015204810x") });
    }

    // As with the items, a payment whose plan is missing from PLANOS_PG is still sent, without the
    // plan's name and ECF data. The twelve values below follow the insert's column order.
    QSqlQuery planos = Executa_Select(
        QStringLiteral(" select VEN_PLANO.*, PLANOS_PG.NOME AS NOME_PLANO, PLANOS_PG.NATUREZA AS NATUREZA, "
                       "PLANOS_PG.NOME_PLANO_JUNTO_AO_ECF AS NOME_JUNTO_ECF, PLANOS_PG.INDICE_ECF AS INDICE_ECF "
                       "from VEN_PLANO VEN_PLANO LEFT OUTER JOIN PLANOS_PG ON (PLANOS_PG.CODIGO_PLANO = "
                       "VEN_PLANO.CODIGO_PLANO) where VEN_PLANO.CHAVE_TABELA = ? order by CODIGO_PLANO "),
        { chave });
    while (planos.next()) {
        const Campos p(planos);
        comandos.push_back({ QStringLiteral("insert into VEN_PLANO (COD_NORVADESK, CHAVE_TABELA,ORDEM,CODIGO_PLANO,"
                                            "VENCIMENTO,VR_DESCONTO,VALOR,ADMINISTRADORA_TEF, NOME_PLANO,NATUREZA,"
                                            "NOME_JUNTO_ECF,INDICE_ECF ) values ( ")
                + marcadores(12) + QStringLiteral(" ) "),
            { cliente, chaveTexto, p.digitos("ORDEM"), p.digitos("CODIGO_PLANO"), p.data("VENCIMENTO"),
                p.numero("VR_DESCONTO"), p.numero("VALOR"), p.texto("ADMINISTRADORA_TEF"), p.texto("NOME_PLANO"),
                p.texto("NATUREZA").trimmed(), p.texto("NOME_JUNTO_ECF"), p.texto("INDICE_ECF") },
            QStringLiteral("MSG-13052015204939x") });
    }
    return true;
}

// Runs the statements in one transaction of the base, each attempt whole: a failed attempt is rolled back
// before the question, so no row is held (and no half sale is seen) while the user decides.
bool executarEmTransacao(const std::vector<Comando>& comandos, const QString& codigoInicial, QString& ultimoErro)
{
    QString codigo = codigoInicial;
    BaseRemota& base = baseRemota();
    return Repete_MySQL(
        [&](QString& erro) {
            // Set back at each attempt, so a failure to connect or commit is not reported under
            // the code of a statement that failed in an earlier attempt.
            codigo = codigoInicial;
            if (!base.conectar(erro) || !base.iniciarTransacao(erro)) {
                ultimoErro = erro;
                return false;
            }
            for (const Comando& c : comandos) {
                // Stops at the first failure. A sale with two items and one payment makes seven
                // statements: three deletes, the header, two items and the payment. If the sixth
                // fails, the five before it are rolled back and the next attempt starts again from
                // the first delete.
                if (!base.executar(c.sql, c.valores, erro)) {
                    codigo = c.codigo;
                    ultimoErro = erro;
                    base.desfazerTransacao();
                    // Takes the text of a failed disconnect, so that erro keeps the statement's
                    // own error.
                    QString semUso;
                    base.desconectar(semUso); // a lost connection is opened afresh on the next attempt
                    return false;
                }
            }
            // A commit that reports failure may still have reached the server when the connection
            // drops; repeating is harmless, because the list begins by deleting what it will
            // insert.
            if (base.confirmarTransacao(erro))
                return true;
            // Not cleared by a later success, so callers must go by the returned bool and not by
            // whether this text is empty.
            ultimoErro = erro;
            base.desfazerTransacao();
            QString semUso;
            base.desconectar(semUso);
            return false;
        },
        Tempo_Repeticao_MySQL(TempoRepeticao::Padrao), codigo, QStringLiteral("MYSQL"));
}

} // namespace

bool Envia_Venda_Caixa_MySQL(int chave)
{
    // Without the firm's own code its sales would share one code with every other firm of the base, and a
    // sale of the same key would overwrite another firm's.
    if (chave == 0 || !Confere_Codigo_Cliente_Remoto())
        return false;
    const QString cliente = Codigo_Cliente_Norvadesk();
    AvisoAguardeAberto aguarde(QStringLiteral("Enviando remotamente venda para o caixa (MySQL)"));
    std::vector<Comando> comandos;
    // Nothing has touched the remote base up to here, so a sale missing locally leaves any earlier
    // remote copy as it was.
    if (!comandosDaVenda(chave, cliente, comandos)) {
        ExibeMsg(
            QStringLiteral("A venda %1 não foi encontrada neste computador e não foi enviada para o caixa.").arg(chave),
            QStringLiteral("ENVIAR PEDIDO PARA CAIXA REMOTAMENTE"), MsgErro);
        return false;
    }
    QString erro;
    const bool enviada = executarEmTransacao(comandos, QStringLiteral("MSG-13052015224102x"), erro);
    // Done on success and failure alike, and before the message, so the connection does not wait
    // for the user to answer.
    Desconecta_MySQL_Remoto();
    if (enviada) {
        ExibeMsg(
            QStringLiteral("Venda enviada com sucesso remotamente para o Caixa(ECF) - MSG-13052015220031x - MySQL"),
            QStringLiteral("ENVIANDO REMOTAMENTE VENDA PARA O CAIXA(ECF)"), MsgInformacao);
        return true;
    }
    // The attempt was rolled back whole: the cashier has nothing of this sale, which stays saved here.
    ExibeMsg(erro
            + QStringLiteral(
                "|Nao foi possível enviar venda para o caixa MSG-13052015224415x. A Transaçao será "
                "cancelada||O caixa NÃO recebeu esta venda; ela continua gravada neste computador."
                "|Para enviá-la de novo, escolha-a em \"Geren.Vendas F8\" da tela de pedidos e marque \"Enviar esta "
                "venda para o caixa(ECF) remotamente - F7\"."),
        QStringLiteral("ERRO ENVIANDO VENDA PARA O CAIXA VIA MYSQL"), MsgErro);
    return false;
}

// Needs only the key and the client code, so it also works when the local sale is already gone.
// Deleting a sale the base does not have counts as success, since a delete that matches no row is
// no error. This function shows no message with the error text; the caller gets just the bool.
bool Exclui_Venda_Remota_MySQL(int chave)
{
    const QString cliente = Codigo_Cliente_Norvadesk();
    const QString chaveTexto = QString::number(chave);
    std::vector<Comando> comandos;
    // All three deletes carry the same code, so the code alone does not tell which table failed.
    for (const char* tabela : { "VEN_BASIC", "VEN_ITENS", "VEN_PLANO" })
        comandos.push_back({ QStringLiteral(" delete from ") + QString::fromLatin1(tabela)
                + QStringLiteral(" where (CHAVE_TABELA = ?) and (COD_NORVADESK = ?)"),
            { chaveTexto, cliente }, QStringLiteral("MSG-16052015002522x") });
    QString erro;
    const bool excluida = executarEmTransacao(comandos, QStringLiteral("MSG-16052015002522x"), erro);
    Desconecta_MySQL_Remoto();
    return excluida;
}

} // namespace pellurix::remoto
