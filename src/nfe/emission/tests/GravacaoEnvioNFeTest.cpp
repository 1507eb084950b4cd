#include "dfe/core/tests/EsquemasTeste.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/GerenciadorNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFile>

// An NF as the entry form holds it, saved by the NF save and sent by the emission steps to the
// tax-authority double: the rows the save writes are the ones the emission reads.
namespace pellurix::nfe::teste {
namespace {

using pellurix::teste::SefazTeste;

class GravacaoEnvioNFe : public EnvioNFeTeste {
protected:
    static NotaEntrada notaDigitada()
    {
        NotaEntrada nota;
        CabecalhoNF& c = nota.cab;
        c.numeroNF = QStringLiteral("1");
        c.modoEdicao = QStringLiteral("INCLUINDO");
        destinatarioDeTeste(c);
        c.crt = QStringLiteral("3");
        c.naturezas = QStringList { QStringLiteral("003 - VENDA DE MERCADORIA") };
        c.indiceNatureza = 0;
        c.dataEmissao = plataforma::hoje();
        c.dataSaida = c.dataEmissao;
        nota.wizard.Finalidade = 1;
        ItemNF item;
        item.CODIGO = QStringLiteral("P1");
        item.NOME = QStringLiteral("CAMISETA ALGODAO AZUL");
        item.CFOP_ITENS = QStringLiteral("5,102");
        item.SITUACAO_TRIB = QStringLiteral("000");
        item.CSOSN = QStringLiteral("102");
        item.NCM = QStringLiteral("61091000");
        item.CST_PIS_COFINS = QStringLiteral("07");
        item.QTDE = Decimal(3);
        item.VALOR_UNITARIO = d("25.00");
        item.VALOR_TOTAL = d("75.00");
        item.ALIQUOTA_ICMS = Decimal(18);
        nota.itens << item;
        nota.totalProdutos = d("75.00");
        nota.totais.descVr = d("5.63");
        nota.totais.totalLiq = d("69.37");
        nota.totais.indicePagadorFrete = 5; // "9 - sem frete"
        nota.totais.qtdeVolumes = Decimal(1);
        nota.totais.especieVolumes = QStringLiteral("VOLUME");
        nota.planos << PlanoNF { 1, QStringLiteral("A VISTA"), c.dataEmissao, d("69.37") };
        return nota;
    }
};

TEST_F(GravacaoEnvioNFe, NFSalvaPeloFormularioEAutorizada)
{
    NotaEntrada nota = notaDigitada();
    LogGravacaoNFe log(QString(), QString(), false);
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    ASSERT_TRUE(Emite_NFe(pagina, nota.chaveVendaNFe, passos))
        << pagina.andamento.join(QLatin1Char('\n')).toStdString();

    const QString chave = Consulta_Valor_SQL(
        QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { nota.chaveVendaNFe })
                              .toString()
                              .trimmed();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(sefaz->situacao(chave), 100);
    QFile arquivo(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(arquivo.readAll());
    EXPECT_EQ(dfe::teste::validarEsquema(xml, QStringLiteral("PL_009_V4/procNFe_v4.00.xsd")).toStdString(), "");
    // The discount the save spread over the item, the variant text after the product's name.
    EXPECT_EQ(tag(xml, QStringLiteral("vDesc")), QStringLiteral("5.63"));
    EXPECT_EQ(tag(xml, QStringLiteral("vNF")), QStringLiteral("69.37"));
    EXPECT_TRUE(tag(xml, QStringLiteral("xProd")).startsWith(QStringLiteral("CAMISETA ALGODAO"))) << xml.toStdString();
}

// A typed NF-e the authority ends without a cancellation never stands, so its goods never leave: they come back when
// that status is stored, and once only. The walk of eight workstations met it: a voiding whose answer was lost left
// its number free here, the next NF-e took it and was answered 206, and its three units stayed out of the stock.
class NFSemEfeito : public GravacaoEnvioNFe {
protected:
    void SetUp() override
    {
        GravacaoEnvioNFe::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 10 WHERE CODIGO = 'P1'" });
        passos.dormir = [](int) {};
    }

    static QString estoque()
    {
        return Consulta_Valor_SQL(
            QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'P1'"))
            .toString();
    }
    static QString status(qint64 chave)
    {
        return Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
            .toString()
            .trimmed();
    }
    // The NF typed and saved (3 units of P1 leave); its key. A new one takes the next number free.
    qint64 salvar(NotaEntrada& nota)
    {
        if (nota.cab.modoEdicao == QLatin1String("INCLUINDO"))
            nota.cab.numeroNF = Consulta_Valor_SQL(
                QStringLiteral("SELECT COALESCE(MAX(NR_NF), 0) + 1 FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"))
                                    .toString();
        EXPECT_TRUE(GravarNF(nota, false, log, {}));
        return nota.chaveVendaNFe;
    }
    // Sent with the authority's answer scripted; the boxes it shows answered.
    void enviar(qint64 chave, const SefazTeste::Roteiro& roteiro)
    {
        sefaz->roteirizar(roteiro);
        mensagens().responder(0);
        EnvioNF pagina;
        EXPECT_FALSE(Emite_NFe(pagina, chave, passos));
        mensagens().limpar();
    }
    // Voided from the NF manager's row, the authority answering `cStat`.
    void inutilizarNoGerenciador(qint64 chave, int cStat)
    {
        SefazTeste::Roteiro r;
        r.cStatInutilizacao = cStat;
        sefaz->roteirizar(r);
        const QString numero
            = Consulta_Valor_SQL(QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave })
                  .toString()
                  .trimmed();
        const OrigemInutilizacao origem { QString(), chave, numero };
        CamposInutilizacao campos = Campos_Iniciais_Inutilizacao(origem);
        QStringList resposta;
        QString retorno;
        mensagens().responder({ RespSim, RespOK });
        EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retorno).sucesso)
            << resposta.join(QLatin1Char('\n')).toStdString();
        mensagens().limpar();
    }

    LogGravacaoNFe log { QString(), QString(), false };
    PassosEmissaoNFe passos;
};

TEST_F(NFSemEfeito, RespostaDoEnvioDevolveAsMercadorias)
{
    // The number voided at the authority already, the use denied; an entry NF takes its goods out again.
    const struct {
        int cStat;
        bool entrada;
        const char* depoisDeSalva;
    } casos[] = { { 206, false, "7" }, { 301, false, "7" }, { 206, true, "13" } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cStat);
        NotaEntrada nota = notaDigitada();
        if (caso.entrada) {
            nota.cab.operacaoIndice = 0;
            nota.itens.first().CFOP_ITENS = QStringLiteral("1,102");
        }
        const qint64 chave = salvar(nota);
        EXPECT_EQ(estoque(), QLatin1String(caso.depoisDeSalva));
        SefazTeste::Roteiro r;
        r.cStatNotas = { caso.cStat };
        enviar(chave, r);
        EXPECT_EQ(status(chave), QString::number(caso.cStat));
        EXPECT_EQ(estoque(), QStringLiteral("10"));
    }
}

// Voided from the manager (never sent, or answered 206 and voided there again), then altered and saved: the goods come
// back once, and the altered NF takes them once.
TEST_F(NFSemEfeito, InutilizacaoDevolveUmaVez)
{
    NotaEntrada pendente = notaDigitada();
    const qint64 nuncaEnviada = salvar(pendente);
    inutilizarNoGerenciador(nuncaEnviada, 102);
    EXPECT_EQ(status(nuncaEnviada), QStringLiteral("102"));
    EXPECT_EQ(estoque(), QStringLiteral("10"));

    NotaEntrada nota = notaDigitada();
    const qint64 chave = salvar(nota);
    SefazTeste::Roteiro r;
    r.cStatNotas = { 206 };
    enviar(chave, r);
    inutilizarNoGerenciador(chave, 206);
    EXPECT_EQ(status(chave), QStringLiteral("102"));
    EXPECT_EQ(estoque(), QStringLiteral("10"));

    nota.cab.modoEdicao = QStringLiteral("ALTERANDO");
    nota.iChaveTabelaOrigemNF = chave;
    EXPECT_EQ(salvar(nota), chave);
    EXPECT_EQ(estoque(), QStringLiteral("7"));
}

// A send whose answer was lost, then the manager's consultation by key finds the use denied: stored with the goods
// back.
TEST_F(NFSemEfeito, DenegadaNaConsultaDevolveAsMercadorias)
{
    NotaEntrada nota = notaDigitada();
    const qint64 chave = salvar(nota);
    SefazTeste::Roteiro perdida;
    perdida.cStatNotas = { 302 };
    perdida.falha = SefazTeste::Falha::ProcessarSemResponder;
    perdida.vezesFalha = 1;
    enviar(chave, perdida);
    EXPECT_EQ(status(chave), QStringLiteral("103"));
    EXPECT_EQ(estoque(), QStringLiteral("7"));

    sefaz->roteirizar({});
    LinhaGerenciadorNF linha;
    linha.chaveTabela = chave;
    linha.filial = 1;
    linha.statusNF = QStringLiteral("103");
    EnvioNF envio;
    mensagens().responder({ RespOK, RespOK });
    EXPECT_TRUE(Consulta_NFe_Pela_Chave(linha, envio).linhaAlterada);
    EXPECT_EQ(status(chave), QStringLiteral("302"));
    EXPECT_EQ(estoque(), QStringLiteral("10"));
}

} // namespace
} // namespace pellurix::nfe::teste
