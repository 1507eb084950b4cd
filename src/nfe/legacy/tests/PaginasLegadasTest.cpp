#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/GravacaoItemNF.h"
#include "nfe/entry/ValidacaoItensNF.h"
#include "nfe/entry/tests/ApoioAssistenteNF.h"
#include "nfe/legacy/AssistenteLegadoNF.h"
#include "nfe/legacy/DestinatarioLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

// The previous screen over the shared cores: its page order, its recipient, its wizard and item save.
class PaginasLegadas : public BaseAssistenteNF {
protected:
    void SetUp() override
    {
        BaseAssistenteNF::SetUp();
        executarSql({ "INSERT INTO SERVICOS (CODIGO, DESCRICAO) VALUES (77, 'MAO DE OBRA')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ESTADO, INSC_EST_RG) VALUES (41, 'PADARIA ISENTA', "
            "'11.222.333/0001-81', 'SP', 'ISENTO')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF, ESTADO) VALUES (42, 'MARIA', '123.456.789-09', 'DF')",
            "UPDATE PRODUTOS SET CST_PARA_FORA = '000' WHERE CODIGO = 'P1'" });
        nota.politica = Politica_NF_Legada();
        CabecalhoNF& c = nota.cab;
        c.codigoCliente = QStringLiteral("42");
        c.nomeCliente = QStringLiteral("MARIA");
        c.cnpjCpf = QStringLiteral("123.456.789-09");
        c.endereco = QStringLiteral("RUA A");
        c.numero = QStringLiteral("10");
        c.bairro = QStringLiteral("CENTRO");
        c.cidade = QStringLiteral("GOIANIA");
        c.codigoCidade = QStringLiteral("5208707");
        c.estado = c.ufDestinatario = QStringLiteral("GO");
        c.cep = QStringLiteral("74000-000");
        c.indiceIndicadorIE = IndicadorNaoContribuinte;
        c.indicePresenca = 1;
        c.crt = QStringLiteral("3");
        c.indiceNatureza = 0;
        c.naturezas = QStringList { QStringLiteral("010 - VENDA") };
    }
    ItemNF produto(const char* codigo = "P1")
    {
        ItemNF i = item(codigo, "5,102", "1", "10");
        i.SITUACAO_TRIB = QStringLiteral("000");
        i.NCM = QStringLiteral("10063021");
        i.ALIQUOTA_ICMS = d("12");
        return i;
    }
    ServicosEntradaLegado legado;
};

TEST_F(PaginasLegadas, ItensSaemParaODestinatarioEDepoisParaOFechamento)
{
    // Leaving the items: a row no register knows goes (and is named), a service stays, the CFOP waits for
    // the recipient's state.
    ItemNF servico;
    servico.CODIGO = QStringLiteral("77");
    servico.NOME = QStringLiteral("MAO DE OBRA");
    ItemNF sumiu = produto();
    sumiu.CODIGO = QStringLiteral("SUMIU");
    sumiu.NOME = QStringLiteral("PRODUTO APAGADO");
    nota.itens = { produto(), servico, sumiu };
    mensagens().responder({ RespOK, RespOK }); // the rows removed; a 5 CFOP to another state (a notice)
    ASSERT_TRUE(legado.validarItens(nota));
    EXPECT_EQ(nota.pagina, PaginaCabecalho);
    ASSERT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(nota.itens.at(1).CODIGO, QStringLiteral("77"));
    EXPECT_EQ(nota.itens.first().CFOP_ITENS, QStringLiteral("5,102"));
    ASSERT_TRUE(mensagens().exibiu(t("ITENS SEM CADASTRO")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SUMIU - PRODUTO APAGADO")));

    // Leaving the recipient: the items again, whole (the CFOP follows GO), then the recipient; the closing.
    mensagens().limpar();
    mensagens().responder(RespOK);
    ASSERT_TRUE(legado.validarDestinatario(nota)) << mensagens().registros().value(0).texto.toStdString();
    EXPECT_EQ(nota.itens.first().CFOP_ITENS, QStringLiteral("6,102"));
    EXPECT_EQ(nota.pagina, PaginaFechamento);

    // A refused item stops the move: the recipient's check does not run.
    nota.itens.first().NCM = QStringLiteral("1006302");
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_FALSE(legado.validarDestinatario(nota));
    EXPECT_EQ(mensagens().registros().last().titulo, t("PROBLEMA NO NCM DO PRODUTO"));
    EXPECT_EQ(nota.pagina, PaginaCabecalho);

    // Only unknown rows: removed, then the empty NF refused (no check over nothing).
    nota.itens = { sumiu };
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(legado.validarItens(nota));
    EXPECT_TRUE(nota.itens.isEmpty());
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO ÍTENS"));
}

// Leaving the recipient without a nature of operation says why and stays (the NF-e's natOp is its description);
// with no nature registered the box says how to register one.
TEST_F(PaginasLegadas, DestinatarioSemNaturezaDizPorque)
{
    nota.itens = { produto() };
    for (const bool semNaturezas : { false, true }) {
        SCOPED_TRACE(semNaturezas);
        nota.cab.indiceNatureza = -1;
        if (semNaturezas)
            nota.cab.naturezas.clear();
        mensagens().limpar();
        mensagens().responder(RespOK);
        EXPECT_FALSE(legado.validarDestinatario(nota));
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, t("NATUREZA DA OPERAÇÃO"));
        EXPECT_EQ(mensagens().registros().last().texto.contains(t("Incluir NOVA Natureza de Operação")), semNaturezas);
        EXPECT_EQ(nota.paineis.campoFoco, QStringLiteral("CB_Natureza_Operacao"));
        EXPECT_EQ(nota.pagina, PaginaCabecalho);
    }
}

TEST_F(PaginasLegadas, LinhaDeServicoSobreviveNasDuasTelas)
{
    ItemNF daOrdem;
    daOrdem.CODIGO = QStringLiteral("9999");
    daOrdem.NOME = QStringLiteral("REVISAO");
    daOrdem.deServico = true;
    ItemNF cadastrado;
    cadastrado.CODIGO = QStringLiteral("77");
    for (const PoliticaFamiliaNF& politica : { PoliticaFamiliaNF {}, Politica_NF_Legada() }) {
        nota.politica = politica;
        nota.pagina = politica.itensAntesDoDestinatario ? PaginaItens : PaginaCabecalho;
        nota.itens = { produto(), cadastrado, daOrdem };
        mensagens().limpar();
        mensagens().responder(RespOK);
        Valida_Itens(nota);
        EXPECT_EQ(nota.itens.size(), 3) << politica.legendaNumeroNF.toStdString();
        EXPECT_FALSE(mensagens().exibiu(t("ITENS SEM CADASTRO")));
    }
}

TEST_F(PaginasLegadas, Destinatario)
{
    CabecalhoNF& c = nota.cab;
    // "ISENTO": no registration, indicator 9 and not a taxpayer, whatever the UF accepts.
    c.codigoCliente = QStringLiteral("41");
    Carrega_Cliente_NF(nota);
    EXPECT_TRUE(c.inscEstRg.isEmpty());
    EXPECT_EQ(c.indiceIndicadorIE, IndicadorNaoContribuinte);
    EXPECT_EQ(nota.wizard.TipoContribuinte, 1);
    EXPECT_EQ(c.codigoPais, QStringLiteral("1058"));
    // A registered CPF loads its client at the 11th digit; an unknown one is the consumer, told on leaving.
    c = CabecalhoNF {};
    c.codigoCliente = QStringLiteral("1");
    CNPJ_CPF_Digitado(nota, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(c.codigoCliente, QStringLiteral("42"));
    EXPECT_EQ(c.nomeCliente, QStringLiteral("MARIA"));
    c = CabecalhoNF {};
    c.nomeCliente = QStringLiteral("CONSUMIDOR");
    CNPJ_CPF_Digitado(nota, QStringLiteral("529.982.247-25"));
    EXPECT_EQ(c.codigoCliente, QStringLiteral("1"));
    EXPECT_EQ(c.nomeCliente, QStringLiteral("CONSUMIDOR"));
    mensagens().responder(RespOK);
    EXPECT_TRUE(CNPJ_CPF_Saida(nota));
    EXPECT_TRUE(mensagens().exibiu(t("Cliente Não Cadastrado")));
    // A quote typed into the document is only text.
    EXPECT_NO_THROW(CNPJ_CPF_Digitado(nota, QStringLiteral("1234567890' OR '1'='1")));
    EXPECT_EQ(c.codigoCliente, QStringLiteral("1"));
    // The registration sets the indicator; the texts lose their special characters.
    InscEst_Alterada_Legada(nota, QStringLiteral("0731234500196"));
    EXPECT_EQ(c.indiceIndicadorIE, IndicadorContribuinte);
    InscEst_Alterada_Legada(nota, QStringLiteral("  "));
    EXPECT_EQ(c.indiceIndicadorIE, IndicadorNaoContribuinte);
    c.nomeCliente = QStringLiteral("JOSE (FILHO)/ME");
    c.endereco = QStringLiteral("RUA 7: LOTE 3+4");
    Textos_Destinatario_Legado(nota);
    EXPECT_EQ(c.nomeCliente, QStringLiteral("JOSE .FILHO..ME"));
    EXPECT_EQ(c.endereco, QStringLiteral("RUA 7. LOTE 3.4"));
}

TEST_F(PaginasLegadas, Assistente)
{
    AssistenteLegado a;
    nota.cab.crt = QStringLiteral("1");
    nota.cab.ufDestinatario = QStringLiteral("GO");
    // Revenda: the taxpayer page is skipped; "Voltar" on the summary goes back to the reason.
    Abre_Assistente_Legado(a);
    Escolhe_Motivo_Assistente_Legado(nota, a, true);
    EXPECT_EQ(a.passo, PassoLegadoResumo);
    EXPECT_EQ(a.lblMotivo, QStringLiteral("Produtos para Revenda (ST)"));
    EXPECT_EQ(a.lblTipoContribuinte, QStringLiteral("Contribuinte do ICMS"));
    EXPECT_EQ(a.lblDestino, QStringLiteral("Interestadual"));
    Voltar_Assistente_Legado(a);
    EXPECT_EQ(a.passo, PassoLegadoMotivo);

    struct Caso {
        const char* crt;
        bool revenda;
        bool contribuinte;
        const char* antes;
        const char* depois;
        int indicador;
    };
    for (const Caso& k : { Caso { "1", false, false, "101", "102", IndicadorNaoContribuinte },
             Caso { "1", true, true, "102", "101", IndicadorContribuinte },
             Caso { "1", false, true, "102", "102", IndicadorContribuinte },
             Caso { "3", false, false, "101", "101", IndicadorNaoContribuinte } }) {
        nota.cab.crt = QString::fromLatin1(k.crt);
        ItemNF i = produto();
        i.CSOSN = QString::fromLatin1(k.antes);
        nota.itens = { i };
        a = {};
        Abre_Assistente_Legado(a);
        Escolhe_Motivo_Assistente_Legado(nota, a, k.revenda);
        if (!k.revenda) {
            EXPECT_EQ(a.passo, PassoLegadoContribuinte);
            Escolhe_Contribuinte_Assistente_Legado(nota, a, k.contribuinte);
        }
        Conclui_Assistente_Legado(nota, a);
        EXPECT_FALSE(a.aberto);
        EXPECT_EQ(nota.pagina, PaginaItens);
        EXPECT_EQ(nota.itens.first().CSOSN, QString::fromLatin1(k.depois)) << k.crt << k.antes;
        EXPECT_EQ(nota.cab.indiceIndicadorIE, k.indicador) << k.crt << k.antes;
    }

    // The pages' keys: Esc closes on the reason page and goes back elsewhere; 1 and 2 answer.
    using T = TeclaAssistenteLegado;
    a = {};
    Abre_Assistente_Legado(a);
    EXPECT_EQ(Tecla_Assistente_Legado(a, Qt::Key_Escape, {}), T::Fechar);
    EXPECT_FALSE(Executa_Tecla_Assistente_Legado(nota, a, T::Fechar));
    EXPECT_TRUE(Executa_Tecla_Assistente_Legado(nota, a, Tecla_Assistente_Legado(a, Qt::Key_1, {})));
    EXPECT_EQ(a.passo, PassoLegadoContribuinte);
    EXPECT_TRUE(Executa_Tecla_Assistente_Legado(nota, a, Tecla_Assistente_Legado(a, Qt::Key_2, {})));
    EXPECT_EQ(a.passo, PassoLegadoResumo);
    EXPECT_EQ(a.lblTipoContribuinte, QStringLiteral("Contribuinte do ICMS"));
    EXPECT_EQ(Tecla_Assistente_Legado(a, Qt::Key_Escape, {}), T::Voltar);
    EXPECT_EQ(Tecla_Assistente_Legado(a, Qt::Key_Home, Qt::ControlModifier), T::Inicio);
    EXPECT_EQ(Tecla_Assistente_Legado(a, Qt::Key_F12, {}), T::Proximo);
    Executa_Tecla_Assistente_Legado(nota, a, T::Proximo);
    EXPECT_FALSE(a.aberto); // concluded from the summary
    EXPECT_EQ(Tecla_Assistente_Legado(a, Qt::Key_F12, {}), T::Nenhuma);
}

TEST_F(PaginasLegadas, RevendaDepoisDeDezNFeParaConsumo)
{
    nota.cab.inscEstRg = QStringLiteral("0731234500196");
    nota.itens = { produto() };
    MotivoLegado painel;
    ASSERT_TRUE(Pergunta_Motivo_Legado(nota, painel)); // a taxpayer is asked
    EXPECT_TRUE(painel.visivel);
    // Nine consumption NF-e: no question.
    for (int chave = 1; chave <= 9; ++chave)
        historico({ chave });
    mensagens().limpar();
    EXPECT_TRUE(Escolhe_Revenda_Motivo_Legado(nota, painel));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    // The tenth: asked; "Não" keeps consumption.
    historico({ 10 });
    mensagens().responder(RespNao);
    EXPECT_FALSE(Escolhe_Revenda_Motivo_Legado(nota, painel));
    EXPECT_TRUE(mensagens().exibiu(t("Nota Fiscal para Revenda")));
    EXPECT_FALSE(painel.revenda);
    mensagens().responder(RespSim);
    EXPECT_TRUE(Escolhe_Revenda_Motivo_Legado(nota, painel));
    EXPECT_TRUE(Prosseguir_Motivo_Legado(nota, painel));
    EXPECT_EQ(nota.wizard.Motivo, 1);
    EXPECT_EQ(nota.tagMotivo, 1);
    EXPECT_FALSE(painel.visivel);
    // Resale to a recipient without registration on an exit: asked, "Não" keeps the panel with consumption.
    nota.cab.inscEstRg.clear();
    painel = { true, true };
    mensagens().responder(RespNao);
    EXPECT_FALSE(Prosseguir_Motivo_Legado(nota, painel));
    EXPECT_TRUE(painel.visivel);
    EXPECT_FALSE(painel.revenda);
}

TEST_F(PaginasLegadas, GravacaoDoItemPerguntaPeloBeneficioDoProduto)
{
    const auto editor = [this](const char* cst, const Decimal& ipi, const char* cstIpi) {
        EditorItemNF& e = nota.editor;
        e = EditorItemNF {};
        e.codigo = QStringLiteral("P1");
        e.quantidade = QStringLiteral("1");
        e.valorUnitario = QStringLiteral("10");
        e.cfop = QStringLiteral("5,102");
        e.cst = QString::fromLatin1(cst);
        e.aliquotaICMS = QStringLiteral("20,00");
        e.reducao = Decimal(10);
        e.cstPisCofins = QStringLiteral("07");
        e.aliquotaIPI = ipi;
        e.cstIPI = QString::fromLatin1(cstIpi);
        e.ncm = QStringLiteral("10063021");
    };
    nota.pagina = PaginaItens;
    editor("020", Decimal(), "52");
    mensagens().responder(RespNao);
    EXPECT_FALSE(legado.gravarItem(nota));
    EXPECT_EQ(mensagens().registros().first().titulo, t("Benefício Fiscal"));
    EXPECT_TRUE(nota.itens.isEmpty());
    // "Sim" goes on; IPI 0 takes any IPI CST.
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim, RespSim });
    EXPECT_TRUE(legado.gravarItem(nota)) << mensagens().registros().value(1).texto.toStdString();
    // A product with its benefit code is not asked about.
    executarSql({ "UPDATE PRODUTOS SET BENEFICIO_FISC = 'DF123456' WHERE CODIGO = 'P1'" });
    editor("020", Decimal(), "52");
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim });
    EXPECT_TRUE(legado.gravarItem(nota));
    EXPECT_FALSE(mensagens().exibiu(t("Benefício Fiscal")));
}

} // namespace
} // namespace pellurix::nfe
