/*
 * Reads a stored service order or quote back from the database into plain values for printing, and
 * finds such documents by number. Carrega_Impressao_OS takes the header and client copy in one
 * query, then gathers parts, services and payment lines with one query each, all by the same
 * document key. Parts and services come from separate tables and are merged into one list by their
 * saved grid position. Columns are read by position, so each SELECT and the code that reads it
 * must change together.
 */
#include "services/DadosImpressaoOS.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

QString textoDadosImpressaoOS(const QSqlQuery& q, int coluna)
{
    return q.value(coluna).isNull() ? QString() : q.value(coluna).toString();
}

// Expects q to stand on the row selected by Carrega_Impressao_OS. Columns 0 to 14 come from
// VEN_BASIC and 15 to 31 from VEN_ORCA.
void carregaCabecalho(QSqlQuery& q, DadosImpressaoOS& d)
{
    d.tipoDoc = aparar(textoDadosImpressaoOS(q, 0));
    d.numero = aparar(textoDadosImpressaoOS(q, 1));
    d.filial = q.value(2).toInt();
    d.emissao = q.value(3).toDate();
    d.hora = q.value(4).toTime();
    d.fechamento = q.value(5).toDate();
    d.quitacao = q.value(6).toDate();
    d.codigoCliente = q.value(7).toInt();
    d.codigoVendedor = q.value(8).toInt();
    d.localOS = aparar(textoDadosImpressaoOS(q, 9));
    d.maoObra = decimalDoCampo(q, 10);
    d.descontoValor = decimalDoCampo(q, 11);
    d.descontoPercentual = decimalDoCampo(q, 12);
    d.descontoTotal = decimalDoCampo(q, 13);
    d.totalLiquido = decimalDoCampo(q, 14);
    // The order of these pointers is the order of the VO columns in the SELECT: nomeFantasia takes
    // column 15 and fone2, the 17th, takes column 31. A field inserted in just one of the two
    // lists would shift every later value into the wrong place.
    QString* const cliente[] = { &d.nomeFantasia, &d.cliente, &d.pesquisa, &d.solicitante, &d.endereco,
        &d.numeroEndereco, &d.complemento, &d.bairro, &d.cidade, &d.estado, &d.cep, &d.cgcCpf, &d.inscEstRg, &d.observ1,
        &d.observ2, &d.fone1, &d.fone2 };
    int coluna = 15;
    for (QString* campo : cliente)
        *campo = textoDadosImpressaoOS(q, coluna++);
}

void carregaPecas(int chave, QList<LinhaImpressaoOS>& linhas)
{
    // The LEFT JOIN keeps a part whose product is no longer registered; it prints with an empty
    // name and unit.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VI.CODIGO_PRODUTO, VI.QTDE, P.NOME, P.MEDIDA, VI.VALOR_UNITARIO, VI.VALOR_TOTAL, "
                       "VI.VALOR_TOTAL_COM_DESCONTO, VI.ORDEM_ITEM FROM VEN_ITENS VI "
                       "LEFT JOIN PRODUTOS P ON P.CODIGO = VI.CODIGO_PRODUTO "
                       "WHERE VI.CHAVE_TABELA = ? ORDER BY VI.ORDEM"),
        { chave });
    while (q.next()) {
        LinhaImpressaoOS l;
        l.codigo = aparar(textoDadosImpressaoOS(q, 0));
        l.qtde = decimalDoCampo(q, 1);
        l.nome = textoDadosImpressaoOS(q, 2);
        l.medida = aparar(textoDadosImpressaoOS(q, 3));
        l.unitario = decimalDoCampo(q, 4);
        l.total = decimalDoCampo(q, 5);
        // A line stored without a discounted total counts as undiscounted, so a NULL here must not
        // turn into zero.
        l.totalComDesconto = q.value(6).isNull() ? l.total : decimalDoCampo(q, 6);
        l.ordemItem = q.value(7).toInt();
        linhas.append(l);
    }
}

// Appends to the list that carregaPecas has already filled. The name comes from the order's own
// line, and PRODUTOS supplies just the unit, through the product code kept on the service line.
void carregaServicos(int chave, QList<LinhaImpressaoOS>& linhas)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT VS.CODIGO_SERVICO, VS.QTDE, VS.DESCRICAO, P.MEDIDA, VS.VALOR_UNITARIO, "
                                        "VS.ORDEM_ITEM, VS.TECNICO FROM VEN_SERV VS "
                                        "LEFT JOIN PRODUTOS P ON P.CODIGO = VS.CODIGO_PRODUTO "
                                        "WHERE VS.CHAVE_TABELA = ? ORDER BY VS.ORDEM_ITEM, VS.ORDEM"),
            { chave });
    while (q.next()) {
        LinhaImpressaoOS l;
        l.servico = true;
        l.codigo = aparar(textoDadosImpressaoOS(q, 0));
        l.qtde = decimalDoCampo(q, 1);
        l.nome = textoDadosImpressaoOS(q, 2);
        l.medida = aparar(textoDadosImpressaoOS(q, 3));
        l.unitario = decimalDoCampo(q, 4);
        // The query reads no total for a service, so it is worked out here, with halves rounded
        // up: 12.35 × 1.5 = 18.525 gives 18.53.
        l.total = (l.unitario * l.qtde).arredondado(2, Arredondamento::MeioParaCima);
        l.totalComDesconto = l.total;
        l.ordemItem = q.value(5).toInt();
        l.tecnico = q.value(6).toInt();
        linhas.append(l);
    }
}

QList<PlanoImpressaoOS> carregaPlanos(int chave)
{
    QList<PlanoImpressaoOS> planos;
    // The inner join drops a payment line whose plan code is not in PLANOS_PG.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT VP.ORDEM, PP.ABREVIATURA, PP.NOME, VP.VALOR, VP.VENCIMENTO "
                                        "FROM VEN_PLANO VP JOIN PLANOS_PG PP ON PP.CODIGO_PLANO = VP.CODIGO_PLANO "
                                        "WHERE VP.CHAVE_TABELA = ? AND VP.ORDEM <= 12 ORDER BY VP.ORDEM"),
            { chave });
    while (q.next())
        planos.append({ q.value(0).toInt(), textoDadosImpressaoOS(q, 1), textoDadosImpressaoOS(q, 2), decimalDoCampo(q, 3), q.value(4).toDate() });
    return planos;
}

} // namespace

// The separators are written even when a part is empty. "Rua A  ", "10 " and "Casa 2" give "Rua A,
// 10 Casa 2".
QString DadosImpressaoOS::enderecoCompleto() const
{
    return Remove_Espacos_Direita(endereco) + QStringLiteral(", ") + Remove_Espacos_Direita(numeroEndereco)
        + QLatin1Char(' ') + complemento;
}

// The pointer leads into planos, so it holds only while this object lives and its list is not
// changed.
const PlanoImpressaoOS* DadosImpressaoOS::plano(int ordem) const
{
    for (const PlanoImpressaoOS& p : planos)
        if (p.ordem == ordem)
            return &p;
    return nullptr;
}

std::optional<DadosImpressaoOS> Carrega_Impressao_OS(int chave)
{
    // The LEFT JOIN lets an order without a client copy load all the same, with those fields
    // empty. The type filter keeps other sales documents that share VEN_BASIC from being printed
    // as orders.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VB.TIPO_DOC, VB.NR_PED_ORC_OS, VB.FILIAL, VB.DATA_EMISSAO, VB.HORA, VB.DATA_FECHAMENTO, "
                       "VB.DATA_QUITACAO, VB.CODIGO_CLIENTE, VB.CODIGO_VENDEDOR, VB.LOCAL_OS, VB.MAO_OBRA, "
                       "VB.DESCONTO_VALOR, VB.DESCONTO_PERCENT, VB.DESCONTO_TOTAL_VR, VB.VR_TOTAL_LIQUIDO, "
                       "VO.NOME_FANTASIA, VO.CLIENTE, VO.PESQUISA1, VO.SOLICITOU_SERVICO, VO.ENDERECO, "
                       "VO.NUMERO_ENDE, VO.COMPLE_ENDE, VO.BAIRRO, VO.CIDADE, VO.ESTADO, VO.CEP, VO.CGC_CPF, "
                       "VO.INSC_EST_RG, VO.OBSERV1, VO.OBSERV2, VO.FONE1, VO.FONE2 "
                       "FROM VEN_BASIC VB LEFT JOIN VEN_ORCA VO ON VO.CHAVE_TABELA = VB.CHAVE_TABELA "
                       "WHERE VB.CHAVE_TABELA = ? AND VB.TIPO_DOC IN ('OS', 'OSO')"),
        { chave });
    if (!q.next())
        return std::nullopt;
    DadosImpressaoOS d;
    d.chave = chave;
    carregaCabecalho(q, d);
    // Parts must be loaded before services: the stable sort below keeps this order on a tie, so a
    // part and a service both at position 2 come out part first.
    carregaPecas(chave, d.linhas);
    carregaServicos(chave, d.linhas);
    // The grid's order as saved (one ORDEM_ITEM numbering over both tables).
    std::stable_sort(d.linhas.begin(), d.linhas.end(),
        [](const LinhaImpressaoOS& a, const LinhaImpressaoOS& b) { return a.ordemItem < b.ordemItem; });
    d.planos = carregaPlanos(chave);
    return d;
}

// Several documents may share a number, an order and a quote for instance, hence a list. It is
// empty when none matches.
QList<TIDDocVenda> Documentos_OS_Com_Numero(const QString& numero)
{
    QList<TIDDocVenda> documentos;
    // No stored number is longer than its column: a longer text is simply not found.
    if (aparar(numero).size() > 30)
        return documentos;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT TIPO_DOC, NR_PED_ORC_OS, CHAVE_TABELA FROM VEN_BASIC "
                                                "WHERE NR_PED_ORC_OS = ? AND TIPO_DOC IN ('OS', 'OSO') "
                                                "ORDER BY CHAVE_TABELA"),
        { aparar(numero) });
    while (q.next()) {
        TIDDocVenda d;
        d.TIPO_DOC = aparar(textoDadosImpressaoOS(q, 0));
        d.NR_PED_ORC_OS = aparar(textoDadosImpressaoOS(q, 1));
        d.CHAVE_TABELA = QString::number(q.value(2).toLongLong());
        documentos.append(d);
    }
    return documentos;
}

} // namespace pellurix
