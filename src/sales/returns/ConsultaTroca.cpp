/*
 * Searches saved returns for a list and gathers what the receipt of one return prints.
 * Select_Clientes joins each return to its sales and client and filters by one field at a time,
 * with the typed text passed as a bound LIKE pattern. Abre_Dados_Impressao starts from a return's
 * key instead: it reads the header, then the item lines, and only then the company captions and
 * the logo, because both depend on a branch that the item rows may change. Nothing here writes to
 * the database.
 */
#include "sales/returns/ConsultaTroca.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix::trocas {
namespace {

// Select_Clientes reads these columns by position, so a column added or moved here must be matched
// there. The inner joins leave out a return whose sale or client row no longer exists.
const QString kBaseConsulta = QStringLiteral(
    "select tr.Filial, tr.Data, tr.chave_troca as chave_Troca, tp.chave as chave, tp.CHAVE_VENBASIC as chave_tabela, "
    "vb.NR_PED_ORC_OS as Pedido, tr.Codigo_cliente as Cliente, cl.nome, tr.VALOR_TOTAL_DEVOLVIDO "
    "from troca_pedido tp inner join troca tr on tr.chave_troca = tp.chave_troca "
    "inner join ven_basic vb on vb.chave_tabela = tp.chave_venbasic "
    "inner join clientes cl on cl.codigo_cliente = tr.codigo_cliente");

// A typed text taken literally inside LIKE: its wildcards and the escape character are escaped.
QString literalLike(const QString& texto)
{
    QString s = texto;
    // The backslash has to be doubled first; done last, it would also double the escapes put
    // before "%" and "_". For example, 10%_A becomes 10\%\_A.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}

// The company lines of the receipt: CONFIG key -> report label.
const QList<QPair<QString, QString>> kRotulosEmpresa = {
    { QStringLiteral("PEDIDO-NOMEEMPRESA"), QStringLiteral("ppNomeEmpresa") },
    { QStringLiteral("PEDIDO-NOMEEMPRESA2"), QStringLiteral("ppNomeEmpresa2") },
    { QStringLiteral("PEDIDO-NOMEEMPRESA3"), QStringLiteral("ppNomeEmpresa3") },
    { QStringLiteral("PEDIDO-ENDERECO"), QStringLiteral("ppEndereco") },
    { QStringLiteral("PEDIDO-OBSERVACAO"), QStringLiteral("ppOBSabEndereco") },
    { QStringLiteral("PEDIDO-RODAPE1"), QStringLiteral("ppRodape1") },
};

// Captions of one branch, keyed by report label. A key the branch lacks leaves no entry in the
// map, and if two rows normalise to the same key the one read last wins.
QMap<QString, QString> Carrega_Cabecalho_Empresa(int filial)
{
    QMap<QString, QString> rotulos;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select SECAO_CAMPO, CONTEUDO from CONFIG where FILIAL = ?"), { filial });
    while (q.next()) {
        // The stored key is trimmed and upper-cased before the comparison, so the keys in
        // kRotulosEmpresa must be written in capitals to match.
        const QString chave = q.value(0).toString().trimmed().toUpper();
        for (const auto& [secao, rotulo] : kRotulosEmpresa)
            if (chave == secao)
                rotulos.insert(rotulo, q.value(1).toString());
    }
    return rotulos;
}

} // namespace

QList<LinhaConsultaTroca> Select_Clientes(const QString& texto, CampoConsultaTroca campo, bool parcial)
{
    // The text "12" gives "12%", or "%12%" with `parcial`. An empty text gives a pattern of
    // wildcards alone, which lists every row whose searched field is not null. The text is
    // upper-cased here because the name and sale number conditions compare against upper().
    const QString padrao
        = (parcial ? QStringLiteral("%") : QString()) + literalLike(texto.trimmed().toUpper()) + QStringLiteral("%");
    QString condicao, ordem;
    switch (campo) {
    case CampoConsultaTroca::Cliente:
        condicao = QStringLiteral(" where upper(cl.nome) like ? escape '\\'");
        ordem = QStringLiteral(" order by cl.nome, tr.chave_troca");
        break;
    case CampoConsultaTroca::Pedido:
        condicao = QStringLiteral(" where upper(vb.NR_PED_ORC_OS) like ? escape '\\'");
        ordem = QStringLiteral(" order by vb.NR_PED_ORC_OS, tr.chave_troca");
        break;
    case CampoConsultaTroca::NumeroTroca:
        // The key is numeric, so it is cast to text to be searched by its leading digits: "12"
        // finds returns 12, 120 and 1234.
        condicao = QStringLiteral(" where cast(tr.chave_troca as varchar(20)) like ? escape '\\'");
        ordem = QStringLiteral(" order by tr.chave_troca, tp.chave");
        break;
    }
    QList<LinhaConsultaTroca> linhas;
    // Only fixed fragments are joined into the statement; the user's text travels as the single
    // parameter.
    QSqlQuery q = Executa_Select(kBaseConsulta + condicao + ordem, { padrao });
    while (q.next()) {
        LinhaConsultaTroca l;
        l.filial = q.value(0).toInt();
        l.data = q.value(1).toDate();
        l.chaveTroca = q.value(2).toLongLong();
        l.chave = q.value(3).toLongLong();
        l.chaveTabela = q.value(4).toLongLong();
        l.pedido = q.value(5).toString();
        l.cliente = q.value(6).toInt();
        l.nome = q.value(7).toString();
        l.valorDevolvido = decimalDoCampo(q, 8);
        linhas << l;
    }
    return linhas;
}

// The client is left-joined, so a return whose client row is gone still gives a receipt, with the
// client fields empty.
std::optional<DadosComprovanteTroca> Abre_Dados_Impressao(qint64 chaveTroca)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select tc.CHAVE_TROCA, tc.DATA, tc.CODIGO_CLIENTE, tc.VALOR_TOTAL_DEVOLVIDO, "
                       "tc.VALOR_TOTAL_TROCADO, tc.VALOR_TOTAL_HAVER, tc.HISTORICO, c.NOME, c.ENDERECO, c.BAIRRO, "
                       "c.CGC_CPF, c.CIDADE, c.ESTADO, c.FONE1, c.FONE2, c.INSC_EST_RG, tc.FILIAL "
                       "from TROCA tc left join CLIENTES c on c.CODIGO_CLIENTE = tc.CODIGO_CLIENTE "
                       "where tc.CHAVE_TROCA = ?"),
        { chaveTroca });
    if (!q.next())
        return std::nullopt;
    DadosComprovanteTroca d;
    d.chaveTroca = q.value(0).toLongLong();
    d.data = q.value(1).toDate();
    d.codigoCliente = q.value(2).toInt();
    d.devolvido = decimalDoCampo(q, 3);
    d.trocado = decimalDoCampo(q, 4);
    d.haver = decimalDoCampo(q, 5);
    d.historico = q.value(6).toString();
    d.cliente = q.value(7).toString();
    d.endereco = q.value(8).toString();
    d.bairro = q.value(9).toString();
    d.cpfCnpj = q.value(10).toString();
    d.cidade = q.value(11).toString();
    d.estado = q.value(12).toString();
    d.fone1 = q.value(13).toString();
    d.fone2 = q.value(14).toString();
    d.inscricao = q.value(15).toString();
    // The return's own branch is the starting value; the loop over the items replaces it with the
    // sale's branch when one is found.
    d.filialVenda = q.value(16).toInt();

    // The links drive this query and the items are left-joined, so a link without items still
    // yields a row that carries the sale's number and branch.
    QSqlQuery itens = Executa_Select(
        QStringLiteral("select TI.TIPO, TI.CODIGO_PRODUTO, P.NOME, TI.QTDE_DEVOLVIDA, TI.VALOR_UNITARIO_VENDIDO, "
                       "TI.VALOR_TOTAL_VENDIDO, VB.NR_PED_ORC_OS, VB.FILIAL from TROCA_PEDIDO TP "
                       "left join TROCA_ITENS TI on TI.CHAVE_TROCA_PEDIDO = TP.CHAVE "
                       "left join PRODUTOS P on P.CODIGO = TI.CODIGO_PRODUTO "
                       "left join VEN_BASIC VB on VB.CHAVE_TABELA = TP.CHAVE_VENBASIC "
                       "where TP.CHAVE_TROCA = ? order by TP.CHAVE, TI.ORDEM"),
        { chaveTroca });
    while (itens.next()) {
        // The number and branch come from the first row that has a sale number. A return of two
        // sales therefore shows the number of the sale linked first, while the items of both are
        // listed.
        if (d.pedido.isEmpty()) {
            d.pedido = itens.value(6).toString();
            // The branch of the printed return's sale, when the sale still exists.
            if (!itens.value(7).isNull())
                d.filialVenda = itens.value(7).toInt();
        }
        // A null TIPO is the row of a link without items. The test stands after the block above so
        // that such a row can still supply the sale's number.
        if (itens.value(0).isNull())
            continue;
        const ItemComprovanteTroca item { itens.value(1).toString(), itens.value(2).toString(),
            decimalDoCampo(itens, 3), decimalDoCampo(itens, 4), decimalDoCampo(itens, 5) };
        (itens.value(0).toString() == QLatin1String("S") ? d.trocados : d.devolvidos) << item;
    }
    // This has to follow the loop, which settles filialVenda. For branch 3 the logo looked for
    // below is Logo_Pedido3.bmp.
    d.empresa = Carrega_Cabecalho_Empresa(d.filialVenda);
    const QString logo = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\Logo_Pedido")
        + QString::number(d.filialVenda) + QStringLiteral(".bmp"));
    if (QFile::exists(logo))
        d.logo = logo;
    return d;
}

} // namespace pellurix::trocas
