#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/NFsPeloFormulario.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/CargaNFArmazenada.h"
#include "nfe/entry/EditoresImpostosNF.h"
#include "nfe/entry/EscolhaCST.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ItensNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "stock/Inventario.h"

#include <functional>
#include <map>
#include "testsupport/Literais.h"

// NFs made as the entry form makes them (products loaded into the item editor and stored by its rule, the
// closing, its plans and instalments, the CST panel, an order taken over, a stored NF altered), saved by the
// save and sent to the tax-authority double; each checked to the cent in the rows, the receivables, the
// stock and the authorised XML.
namespace pellurix::nfe::teste {
namespace {

using ::pellurix::teste::valorSql;

struct CasoNF {
    const char* nome;
    std::function<NotaEntrada(NFsPeloFormulario&)> montar;
    const char* liquido; // VEN_BASIC.VR_TOTAL_LIQUIDO
    const char* ipi; // VEN_NF.VR_IPI
    const char* duplicatas; // the NF's receivables: number:value:situation:VR_NF
    std::map<const char*, const char*> estoque;
    std::map<const char*, const char*> xml; // tag of the total group (first occurrence) and its text
};

TEST_F(NFsPeloFormulario, CadaNFConfereAoCentavoNasLinhasNaCobrancaNoEstoqueENoXML)
{
    // The substitution is told at São Paulo's internal rate.
    executarSql({ "INSERT INTO ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) VALUES ('SP', 'SP', 18)" });
    const QDate hoje = plataforma::hoje();
    const auto boletos = [hoje](NotaEntrada& nota, int quantidade) {
        RespostaParcelasNF r;
        r.quantidade = quantidade;
        r.plano = 8;
        r.dias = 30;
        r.inicio = hoje.addDays(30);
        CalculaFechamentoFormNF(nota, hoje);
        ASSERT_TRUE(GeraParcelasNF(nota, r, hoje));
    };
    const CasoNF casos[] = {
        { "10,10 com 5% de IPI",
            [this](NFsPeloFormulario&) {
                NotaEntrada n = notaNova();
                item(n, "P1", "1", "10,10", "5");
                return n;
            },
            "10.61", "0.51", "", { { "P1", "99" } }, { { "vIPI", "0.51" }, { "vNF", "10.61" }, { "vPag", "10.61" } } },
        { "3 x 10,00 com IPI e frete em dois boletos",
            [&](NFsPeloFormulario&) {
                NotaEntrada n = notaNova();
                for (int i = 0; i < 3; ++i)
                    item(n, "P1", "1", "10,00", "10");
                n.totais.indicePagadorFrete = 1;
                n.st.frete = d("1.00");
                boletos(n, 2);
                return n;
            },
            "34.09", "3.09", "NF01-1-%n-01/02:17.04:A:34.09 NF01-1-%n-02/02:17.05:A:34.09", { { "P1", "97" } },
            { { "vFrete", "1.00" }, { "vIPI", "3.09" }, { "vNF", "34.09" }, { "vDup", "17.04" } } },
        { "0,35 em 10 parcelas",
            [&](NFsPeloFormulario&) {
                NotaEntrada n = notaNova();
                item(n, "P1", "1", "0,35");
                boletos(n, 10);
                return n;
            },
            "0.35", "0",
            "NF01-1-%n-01/10:0.03:A:0.35 NF01-1-%n-02/10:0.03:A:0.35 NF01-1-%n-03/10:0.03:A:0.35 NF01-1-%n-04/10:0.03:A:0.35 "
            "NF01-1-%n-05/10:0.03:A:0.35 NF01-1-%n-06/10:0.04:A:0.35 NF01-1-%n-07/10:0.04:A:0.35 NF01-1-%n-08/10:0.04:A:0.35 "
            "NF01-1-%n-09/10:0.04:A:0.35 NF01-1-%n-10/10:0.04:A:0.35",
            { { "P1", "99" } }, { { "vNF", "0.35" } } },
        { "ST e itens comuns na mesma NF",
            [this](NFsPeloFormulario&) {
                NotaEntrada n = notaNova();
                item(n, "P1", "1", "50,00");
                item(n, "P3", "1", "50,00");
                n.st.baseST = d("60.00");
                n.st.valorST = d("5.40");
                return n;
            },
            "105.4", "0", "", { { "P1", "99" }, { "P3", "99" } },
            { { "vBCST", "60.00" }, { "vST", "5.40" }, { "vICMSST", "5.40" }, { "vNF", "105.40" } } },
        { "produto importado pelo painel do CST",
            [this](NFsPeloFormulario&) {
                NotaEntrada n = notaNova();
                item(n, "P2", "2", "15,00", nullptr, [](NotaEntrada& nota) {
                    // The CST chosen on the panel for the item's CFOP: situation 00.
                    GradeOperacao grade = Carrega_Grade_Operacao(nota, QStringLiteral("CST"), false);
                    grade.atual = grade.indiceDe(QStringLiteral("00"));
                    ASSERT_GE(grade.atual, 0);
                    ServicosEmissaoNF servicos;
                    Confirma_CST_CSOSN(nota, servicos, grade);
                    EXPECT_EQ(nota.editor.cst, QStringLiteral("200"));
                });
                return n;
            },
            "30", "0", "", { { "P2", "98" } }, { { "orig", "2" }, { "vNF", "30.00" } } },
        { "pedido que não baixou o estoque, 3 x 25,00 a 7,5%",
            [](NFsPeloFormulario& t) {
                NFsPeloFormulario::config(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("N"));
                return t.doPedido(901);
            },
            "69.37", "0", "NF01-1-%n-01/02:34.69:A:69.37 NF01-1-%n-02/02:34.68:A:69.37", { { "P1", "97" } },
            { { "vDesc", "5.63" }, { "vNF", "69.37" } } },
        { "pedido com suas duplicatas e a chave de nunca gerar",
            [this](NFsPeloFormulario& t) {
                NFsPeloFormulario::config(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"));
                NFsPeloFormulario::config(QStringLiteral("Geral-NuncaGerarContasReceber"), QStringLiteral("S"));
                NotaEntrada n = t.doPedido(902);
                mensagens().responder(RespOK); // the order took the stock
                return n;
            },
            "69.37", "0", "", { { "P1", "100" } }, { { "vNF", "69.37" } } },
    };
    for (const CasoNF& c : casos) {
        SCOPED_TRACE(c.nome);
        estoques();
        config(QStringLiteral("Geral-NuncaGerarContasReceber"), QStringLiteral("N"));
        NotaEntrada nota = c.montar(*this);
        if (HasFatalFailure())
            return;
        int cStat = 0;
        const qint64 chave = gravarEEnviar(nota, cStat);
        ASSERT_GT(chave, 0);
        const QString numero = nota.cab.numeroNF.trimmed();
        EXPECT_EQ(cStat, 100) << m_andamento.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT VR_TOTAL_LIQUIDO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }),
            QString::fromLatin1(c.liquido));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT VR_IPI FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave }),
            QString::fromLatin1(c.ipi));
        EXPECT_EQ(duplicatas(chave), QString::fromLatin1(c.duplicatas).replace(QStringLiteral("%n"), numero));
        for (const auto& [produto, esperado] : c.estoque)
            EXPECT_EQ(estoque(produto), QString::fromLatin1(esperado)) << produto;
        // The totals group's fields, or the first item's (origin, ST value) and the first payment and bill.
        const QString totais = m_xml.section(QStringLiteral("<ICMSTot>"), 1).section(QStringLiteral("</ICMSTot>"), 0, 0);
        static const QStringList doItem { QStringLiteral("orig"), QStringLiteral("vICMSST"), QStringLiteral("vDup"),
            QStringLiteral("vPag") };
        for (const auto& [campo, esperado] : c.xml) {
            const QString nome = QString::fromLatin1(campo);
            EXPECT_EQ(tag(doItem.contains(nome) ? m_xml : totais, nome), QString::fromLatin1(esperado)) << campo;
        }
    }
    // The order of the "never generate" switch keeps its receivables, now labelled with the NF.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || VALOR || ':' || SITUACAO, ' ') FROM (SELECT * "
                                   "FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 902 ORDER BY NUMERO_DUPLIC)")),
        QStringLiteral("PED01-902-1:34.69:A PED01-902-2:34.68:A"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 902 AND NR_NF_OU_PEDIDO = "
                                   "(SELECT NR_NF FROM VEN_BASIC WHERE ORIGEM_DOC = 'PED01-902')")),
        QStringLiteral("2"));
    // The order whose receivables the NF replaced has none left.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 901")), QStringLiteral("0"));
}

// A saved NF with one of its three instalments settled, altered before it is sent: the settled one stays
// as received, the other two are written again from the plan, and the NF goes out with all three.
TEST_F(NFsPeloFormulario, AlteracaoComParcelaQuitada)
{
    estoques();
    NotaEntrada nota = notaNova();
    item(nota, "P1", "1", "50,00");
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    const QDate hoje = plataforma::hoje();
    nota.planos = { PlanoNF { 8, QStringLiteral("BOLETO"), hoje.addDays(30), d("20") },
        PlanoNF { 8, QStringLiteral("BOLETO"), hoje.addDays(60), d("15") },
        PlanoNF { 8, QStringLiteral("BOLETO"), hoje.addDays(90), d("15") } };
    nota.bPlanoAlterado = true;
    ASSERT_TRUE(Valida_Fechamento_E_Grava_Sem_Dialogo(nota, hoje));
    const qint64 chave = nota.chaveVendaNFe;
    const QString n = nota.cab.numeroNF.trimmed();
    executarSql({ "UPDATE DUP_REC SET SITUACAO = 'Q', VALOR_RECEBIDO = 20 WHERE PARCELA = '01/03'" });

    NotaEntrada alterada;
    ServicosEmissaoNF servicos;
    ASSERT_TRUE(Editar_Clonar_NFe(alterada, servicos, QStringLiteral("EDITAR"), chave));
    alterada.cab.indiceNatureza = 0;
    int cStat = 0;
    EXPECT_EQ(gravarEEnviar(alterada, cStat), chave);
    EXPECT_EQ(cStat, 100) << m_andamento.toStdString();
    EXPECT_EQ(duplicatas(chave),
        QStringLiteral("NF01-1-%1-01/03:20.00:Q:50.00 NF01-1-%1-02/03:15.00:A:50.00 NF01-1-%1-03/03:15.00:A:50.00").arg(n));
    EXPECT_EQ(estoque("P1"), QStringLiteral("99")) << "the stored quantity given back, the new one taken";
    EXPECT_EQ(tags(m_xml, QStringLiteral("vDup")),
        (QStringList { QStringLiteral("20.00"), QStringLiteral("15.00"), QStringLiteral("15.00") }));
}

// A note saved one day takes its goods out that day; sent the next, it is dated at its signing. What the shop held on
// the day of the save does not change with the date the note took later: the inventory of that day shows the goods
// gone, that of the day before still there.
TEST_F(NFsPeloFormulario, InventarioDoDiaDaGravacaoNaoMudaComADataDaAssinatura)
{
    const QDate gravacao(2026, 12, 15);
    plataforma::fixarRelogio(QDateTime(gravacao, QTime(13, 0), Qt::UTC)); // 10:00 in São Paulo
    estoques();
    executarSql({ "UPDATE PRODUTOS SET TIPO = 'P' WHERE CODIGO = 'P1'" }); // goods, which the inventory lists
    NotaEntrada nota = notaNova();
    item(nota, "P1", "2", "50,00");
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    ASSERT_TRUE(Valida_Fechamento_E_Grava_Sem_Dialogo(nota, plataforma::hoje()));
    ASSERT_EQ(estoque("P1"), QStringLiteral("98"));

    plataforma::fixarRelogio(QDateTime(gravacao.addDays(1), QTime(13, 0), Qt::UTC));
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    ASSERT_TRUE(Emite_NFe(pagina, nota.chaveVendaNFe, passos)) << pagina.andamento.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(valorSql(QStringLiteral("SELECT DATA_EMISSAO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nota.chaveVendaNFe }),
        QStringLiteral("2026-12-16"));

    const auto saldo = [](const QDate& dia) {
        estoque::FiltroInventario filtro;
        filtro.data = dia;
        filtro.listarZero = true;
        for (const estoque::LinhaInventario& l : estoque::Seleciona_Inventario(filtro)) {
            if (l.codigo.trimmed() == QLatin1String("P1"))
                return l.saldoNaData.toString(0);
        }
        return QStringLiteral("P1 fora do inventário");
    };
    EXPECT_EQ(saldo(gravacao.addDays(-1)), QStringLiteral("100"));
    EXPECT_EQ(saldo(gravacao), QStringLiteral("98"));
    EXPECT_EQ(saldo(gravacao.addDays(1)), QStringLiteral("98"));
}

} // namespace
} // namespace pellurix::nfe::teste
