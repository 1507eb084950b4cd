// Closing a restaurant table of 3 lines and taking its payment, as the cashier does: "Fechar Mesa", Yes, the order
// loaded, paid in cash with one click, the sale concluded and its NFC-e issued to the tax-authority double
// (answering at once). A test program over the NFC-e emission tests' installation:
//   mesa_fechamento_bench
// Against its floor, another table of the same lines closed bare: the sale's rewrite and settlement as bare bound
// statements in one transaction (each prepared once), the note's rows copied and read bare, the issued note of the
// previous table signed, validated and POSTed again to the double by plain libcurl, and the answer's updates bare.
#include "../src/nfce/tests/EmissaoTeste.h"
#include "CloneNuBench.h"
#include "ComandosBench.h"
#include "EnvioBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/tables/AberturaMesa.h"
#include "sales/tables/EscritaMesa.h"
#include "sales/tables/FechamentoMesa.h"
#include "sales/tables/Mesas.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace pellurix {
namespace {

const int kMesas = bench::tamanho(20, 2);
const int kLinhas = 3;

// A close's time by part: the confirmation, load and payment; the sale's save; the output (the NFC-e).
struct Partes {
    std::vector<double> carga, gravacao, saida;
};

struct Mesa {
    int chave = 0;
    QString numero; // "PED01-57"
};

class FechamentoMesaBench : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A dish with its tax data for the note, priced and stocked for every table of the bench.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, CODIGO_MERCOSUL, "
            "ESTOQUE_ATUAL_FILIAL1) VALUES ('PIZ', 'PIZ', 'PIZZA CALABRESA', 'P', 'UN', 1, 'N', 'N', '000', '102', "
            "5.102, '19059090', 1000000)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (301, 'PIZ', 1, 45.9)",
        });
        for (const auto& [chave, conteudo] : { std::pair { "PEDIDO-NUMEROMESAS", "99" },
                 std::pair { "Pedido-LayoutImpressaoSerImpresso", "CUPOM_ELETRONICO.LAY" },
                 std::pair { "Pedido-ExigirLayoutImpressao", "N" } })
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(conteudo), QStringLiteral("N")));
        m_garcon
            = Consulta_Valor_SQL(QStringLiteral("select min(CODIGO) from FUNCIONA where VENDEDOR = 'S'")).toString();
        ASSERT_FALSE(m_garcon.isEmpty());
    }

    Mesa servida(int numero)
    {
        const std::optional<MesaAbertaAgora> aberta = Abre_Mesa({ Numero_Mesa(numero), m_garcon }, 1);
        EXPECT_TRUE(aberta.has_value());
        if (!aberta)
            return {};
        for (int i = 0; i < kLinhas; ++i)
            Insere_Item_Mesa(
                aberta->chave, QStringLiteral("PIZ"), Decimal(1), Decimal::parse(QStringLiteral("45.9")).value());
        return { aberta->chave, aberta->numero };
    }

    // The cashier's close, as the month's restaurant does it; where its time went, into `partes`.
    bool fechar(const Mesa& m, Partes* partes = nullptr)
    {
        QElapsedTimer t;
        t.start();
        mensagens().responder(RespSim);
        DocumentoPedido venda;
        if (!Confirma_Fechamento_Mesa(m.chave) || !AlterarFromMesa(venda, m.chave, m.numero)
            || !PagamentoUmClique(venda, TipoPagamento::Dinheiro, plataforma::hoje()))
            return false;
        const double abertura = bench::msDesde(t);
        double gravada = 0;
        OpcoesGravacaoPedido opcoes;
        opcoes.andamento = [&](const QString&) { gravada = bench::msDesde(t); };
        const ResultadoConclusao r = BtnConcluirClick(venda, opcoes);
        if (partes) {
            partes->carga.push_back(abertura);
            partes->gravacao.push_back(gravada - abertura);
            partes->saida.push_back(bench::msDesde(t) - gravada);
        }
        return r.chave == m.chave && r.saidas.contains(QStringLiteral("NFC-e"));
    }

    QString m_garcon;
};

// The signed note inside a stored authorised note's file.
QString notaDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString xml = QString::fromUtf8(f.readAll());
    const qsizetype inicio = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype fim = xml.indexOf(QLatin1String("</NFe>"));
    return inicio < 0 || fim < 0 ? QString() : xml.mid(inicio, fim + 6 - inicio);
}

// What the database must do for a table's close, bare: the sale rewritten as the order form's conclusion rewrites
// it (stock given back and taken again, lines and payment written anew) and settled, with its audit lines.
void fechamentoNu(const Mesa& m, bench::Comandos& comando)
{
    const QDate hoje = plataforma::hoje();
    const Decimal unitario = Decimal::parse(QStringLiteral("45.9")).value();
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    comando(QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q', DATA_QUITACAO = ?, VR_TOTAL_LIQUIDO = ?, TURNO = '1' "
                           "WHERE CHAVE_TABELA = ?"),
        u, { hoje, QVariant::fromValue(unitario * Decimal(kLinhas)), m.chave });
    comando(QStringLiteral("UPDATE VEN_ORCA SET CLIENTE = 'CONSUMIDOR' WHERE CHAVE_TABELA = ?"), u, { m.chave });
    comando(QStringLiteral("DELETE FROM VEN_ITENS WHERE CHAVE_TABELA = ?"), u, { m.chave });
    comando(QStringLiteral("DELETE FROM VEN_PLANO WHERE CHAVE_TABELA = ?"), u, { m.chave });
    for (int i = 1; i <= kLinhas; ++i) {
        comando(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 + 1 WHERE CODIGO = "
                               "'PIZ'"),
            u);
        comando(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                               "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, CFOP_ITENS, NCM, CSOSN, SITUACAO_TRIB) VALUES "
                               "(?, ?, 'PIZ', 1, ?, ?, ?, '5.102', '19059090', '102', '000')"),
            u,
            { m.chave, i, QVariant::fromValue(unitario), QVariant::fromValue(unitario),
                QVariant::fromValue(unitario) });
        comando(QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - 1 WHERE CODIGO = "
                               "'PIZ'"),
            u);
        comando(QStringLiteral("INSERT INTO AUDITOR (CODIGO, ACAO, HISTORICO, DATA, FILIAL) VALUES "
                               "(NEXT VALUE FOR CHAVE_AUDITOR, 'I', ?, CURRENT_DATE, 1)"),
            u, { QStringLiteral("INC PED ") + m.numero });
    }
    comando(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (?, 1, "
                           "1, ?, ?)"),
        u, { m.chave, hoje, QVariant::fromValue(unitario * Decimal(kLinhas)) });
    comando(QStringLiteral("INSERT INTO AUDITOR (CODIGO, ACAO, HISTORICO, DATA, FILIAL) VALUES "
                           "(NEXT VALUE FOR CHAVE_AUDITOR, 'C', ?, CURRENT_DATE, 1)"),
        u, { QStringLiteral("QUITOU PEDIDO DE NR ") + m.numero });
    u.commit();
}

// The authority's answer stored bare: the note's row, the order's link and the note's identification.
void respostaNua(const Mesa& m, int chaveNota, bench::Comandos& comando)
{
    UnidadeDeTrabalho u;
    const TransacaoEmUso emUso(u);
    comando(QStringLiteral("UPDATE VEN_NF SET STATUS_NF = '100', NFE_ENVIADA = 'S', NR_RECIBO_NF = ?, TP_EMISS = 1 "
                           "WHERE CHAVE_TABELA = ?"),
        u, { QStringLiteral("135000000000001"), chaveNota });
    comando(QStringLiteral("UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'NFC', VINCULO_DOC = ?, VENDA = 'S' WHERE "
                           "CHAVE_TABELA = ?"),
        u, { QStringLiteral("NFC01-%1").arg(chaveNota), m.chave });
    comando(QStringLiteral("UPDATE VEN_BASIC SET NR_PED_ORC_OS = ? WHERE CHAVE_TABELA = ?"), u,
        { QStringLiteral("NFC01-%1-%1").arg(chaveNota), chaveNota });
    u.commit();
}

TEST_F(FechamentoMesaBench, FechamentoEPagamento)
{
    const QString cnpj
        = valor(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE SECAO_CAMPO = 'EMPRESA-CGC' AND FILIAL = 1"));
    dfe::nfe::TDfxNFe componente;
    componente.InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(componente);
    TConfigNFE_DFX::ConfiguraComponenteNFe(componente, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("NFCE"), cnpj, false, QStringLiteral("1"));
    const QString url = sefaz->url(QStringLiteral("NFeAutorizacao4"));

    // A warm-up close: the statements prepared, the pages in the cache, the note whose copy the floor sends.
    ASSERT_TRUE(fechar(servida(1))) << "mesa não fechada com a NFC-e";
    std::vector<double> nossos, nus, notas;
    Partes partes;
    bench::Comandos comando;
    int proxima = 800000;
    for (int i = 0; i < kMesas; ++i) {
        const Mesa nossa = servida(2);
        const Mesa nua = servida(3);
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(fechar(nossa, &partes)) << "mesa não fechada com a NFC-e";
        nossos.push_back(bench::msDesde(t));
        const QString chaveAcesso = valor(QStringLiteral("SELECT N.CHAVE_NFE FROM VEN_NF N JOIN VEN_BASIC B ON "
                                                         "B.CHAVE_TABELA = N.CHAVE_TABELA WHERE B.ORIGEM_DOC = ? AND "
                                                         "N.STATUS_NF = '100'"),
            { nossa.numero });
        const QString ultima = notaDoArquivo(arquivoXml(chaveAcesso));
        ASSERT_FALSE(ultima.isEmpty()) << chaveAcesso.toStdString();

        t.restart();
        fechamentoNu(nua, comando);
        const int chaveNota = ++proxima;
        bench::cloneEReadsNus(nua.chave, chaveNota);
        QElapsedTimer nota;
        nota.start();
        componente.NotasFiscais().Clear();
        dfe::nfe::NotaFiscal& n = componente.NotasFiscais().Add();
        n.LerXML(ultima);
        n.Assinar();
        n.Validar();
        const QByteArray resposta = bench::postar(url, bench::envelopeAutorizacao(n.XMLAssinado()),
            bench::Certificados::instancia(), bench::kAcaoAutorizacao);
        notas.push_back(bench::msDesde(nota));
        respostaNua(nua, chaveNota, comando);
        nus.push_back(bench::msDesde(t));
        // The copy of an authorised note is answered as a duplicate: the double read and judged it all the same.
        ASSERT_TRUE(resposta.contains("<cStat>")) << resposta.left(300).toStdString();
        // The floor's table is settled by hand: it leaves the map as a closed one does.
        Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q' WHERE CHAVE_TABELA = %1").arg(nua.chave),
            QStringLiteral("bench"));
    }
    const double nosso = bench::mediana(nossos);
    const double nu = bench::mediana(nus);
    std::printf("[ mesa ] fechamento e pagamento de uma mesa de %d linhas com a NFC-e: %.2f ms x piso %.2f ms (nota "
                "assinada, validada e respondida pelo duplo %.2f ms) = %.2f\n",
        kLinhas, nosso, nu, bench::mediana(notas), nosso / nu);
    std::printf("[ mesa ] partes: confirmação, carga e pagamento %.2f ms; gravação da venda %.2f ms; NFC-e %.2f ms\n",
        bench::mediana(partes.carga), bench::mediana(partes.gravacao), bench::mediana(partes.saida));
}

} // namespace
} // namespace pellurix
