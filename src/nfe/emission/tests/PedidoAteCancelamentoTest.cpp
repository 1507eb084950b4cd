#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tests/MensagensTeste.h"
#include "dfe/printing/DANFeReport.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/CancelamentoEnviado.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/Literais.h"

#include <QFile>

// An order's whole road as an NF-e: taken over from the order consultation, saved (the order linked, its
// receivable replaced, its stock not taken again), authorised by the tax-authority double, its DANFE
// printed and then cancelled, the stock staying with the order.
namespace pellurix::nfe::teste {
namespace {

using dfe::teste::CertificadosTeste;

QString lerArquivo(const QString& caminho)
{
    QFile f(plataforma::caminhoLocal(caminho));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

using ::pellurix::teste::SefazTeste;
using ::pellurix::teste::valorSql;

class PedidoAteCancelamento : public EnvioNFeTeste {
protected:
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        // The program's NF-e folders, as the log-on sets them.
        pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
        pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
    }
    // Order 900 taken over from the order consultation ("&Validar NFe", its question answered), what the user
    // completes on the recipient page typed (the nature, a person without IE), and saved.
    qint64 nfDoPedido900(NotaEntrada& nota)
    {
        ServicosEmissaoNF servicos;
        mensagens().responder(RespSim);
        EXPECT_TRUE(
            Recuperar_Pedidos_Marcados(nota, servicos, QStringLiteral("900"), QStringLiteral("PED01-900"), { 900 }));
        nota.cab.naturezas = QStringList { QStringLiteral("003 - VENDA DE MERCADORIA") };
        nota.cab.indiceNatureza = 0;
        nota.cab.crt = QStringLiteral("3");
        nota.cab.indiceIndicadorIE = 2;
        nota.cab.numero = QStringLiteral("100");
        LogGravacaoNFe log(QString(), QString(), false);
        mensagens().responder(RespOK); // the stock was taken by the order
        EXPECT_TRUE(GravarNF(nota, false, log, {}));
        return nota.chaveVendaNFe;
    }
};

TEST_F(PedidoAteCancelamento, PedidoRecuperadoGravadoAutorizadoImpressoECancelado)
{
    config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
    config(QStringLiteral("Pedido-Bx_Estoque_Pedido"), QStringLiteral("S"));
    // The order as the order screen leaves it: two items, a bank slip, its receivable open, its stock taken.
    executarSql({ "UPDATE PRODUTOS SET CFOP_PADRAO_PARA_DENTRO = 5.102, CFOP_PADRAO_PARA_FORA = 6.102, "
                  "CODIGO_MERCOSUL = '61091000', ESTOQUE_ATUAL_FILIAL1 = 7 WHERE CODIGO IN ('P1', 'P2')",
        "UPDATE CLIENTES SET CODIGO_CIDADE = '3550308' WHERE CODIGO_CLIENTE = 1",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
        "DATA_EMISSAO, VR_TOTAL_LIQUIDO, FRETE) VALUES (900, 'PED', 'PED01-900', 1, 1, 1, CURRENT_DATE, 85.99, 0)",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF, ENDERECO, NUMERO_ENDE, BAIRRO, CIDADE, ESTADO, CEP) "
        "VALUES (900, 'JOAO DA SILVA', '123.456.789-09', 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', 'SP', "
        "'01001-000')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
        "SITUACAO_TRIB) VALUES (900, 1, 'P1', 3, 25, 75, '000')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
        "SITUACAO_TRIB) VALUES (900, 2, 'P2', 1, 10.99, 10.99, '000')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 1, 8, "
        "CURRENT_DATE + 30, 85.99)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, VALOR) VALUES ('PED01-900-1', "
        "NEXT VALUE FOR GEN_DUP_REC_ORDEM, 900, 'A', 85.99)" });

    NotaEntrada nota;
    const qint64 chaveNF = nfDoPedido900(nota);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(nota.itens[0].CFOP_ITENS, QStringLiteral("5,102"));
    EXPECT_EQ(nota.planos.size(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT DF FROM VEN_BASIC WHERE CHAVE_TABELA = 900")), QStringLiteral("S"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 900")),
        QStringLiteral("NF01-") + nota.cab.numeroNF.trimmed());
    EXPECT_EQ(
        valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = 900")), QStringLiteral("0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { chaveNF }),
        QStringLiteral("1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(ESTOQUE_ATUAL_FILIAL1) FROM PRODUTOS WHERE CODIGO IN ('P1', 'P2')")),
        QStringLiteral("14"));

    // Authorised by the double; the kept file is the processed NF-e with a sound signature.
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    ASSERT_TRUE(Emite_NFe(pagina, chaveNF, passos)) << pagina.andamento.join(QLatin1Char('\n')).toStdString();
    const QString chave = valorSql(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNF });
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(sefaz->situacao(chave), 100);
    const QString arquivo = Arquivo_XML_NFe_Filial(1, chave);
    const QString xml = lerArquivo(arquivo);
    EXPECT_EQ(dfe::teste::validarEsquema(xml, QStringLiteral("PL_009_V4/procNFe_v4.00.xsd")).toStdString(), "");
    QString erro;
    EXPECT_TRUE(dfe::teste::xmlsecAceita(xml.toUtf8(), &erro)) << erro.toStdString();
    EXPECT_EQ(telas, QStringList { arquivo });

    // The DANFE as a PDF: key, items and totals.
    QString pdf;
    {
        const auto componente = TConfigNFE_DFX::CarregarXMLNFe(xml, QLatin1String(CertificadosTeste::kCnpj));
        ASSERT_TRUE(componente);
        auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
        ASSERT_NE(danfe, nullptr);
        danfe->setPathPDF(Pasta_PDF_Sistema());
        componente->NotasFiscais()[0].ImprimirPDF();
        pdf = danfe->ArquivoPDF();
    }
    const QString texto = dfe::printing::teste::TextoSimplificado(dfe::printing::teste::TextoPDF(pdf));
    for (const QString& esperado :
        { chave.mid(0, 4), QStringLiteral("CAMISETA ALGODAO"), QStringLiteral("BERMUDA JEANS"), QStringLiteral("75,00"),
            QStringLiteral("10,99"), QStringLiteral("85,99") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    // Corrected by a letter: its event verifies, its PDF is opened.
    QStringList abertos;
    definirAberturaArquivo([&abertos](const QString& caminho) {
        abertos << caminho;
        return true;
    });
    CartaCorrecao carta;
    Nova_CCe(carta);
    carta.chave = chave;
    carta.numero = nota.cab.numeroNF.trimmed();
    carta.correcao = QStringLiteral("Onde se le RUA DAS FLORES leia-se RUA DAS FLORES 100");
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    definirAberturaArquivo({});
    const QString cce = lerArquivo(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QStringLiteral("_1-CCE.xml")));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(cce, QStringLiteral("procCCeNFe_v1.00.xsd")), "");
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(cce, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    EXPECT_EQ(abertos.size(), 1);

    // Sent again (its answer was lost, say): the authority answers 573, and the consultation by key finds this letter
    // registered: taken as this letter's registration, its processed event kept as the letter's XML.
    QFile::remove(
        plataforma::caminhoLocal(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QStringLiteral("_1-CCE.xml"))));
    CartaCorrecao denovo;
    Nova_CCe(denovo);
    denovo.chave = chave;
    denovo.numero = nota.cab.numeroNF.trimmed();
    denovo.correcao = carta.correcao;
    mensagens().responder({ RespSim, RespOK });
    definirAberturaArquivo([](const QString&) { return true; });
    EXPECT_TRUE(Envia_CCe(denovo));
    definirAberturaArquivo({});
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Carta de correção gerada com sucesso")));
    const QString registrada
        = lerArquivo(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QStringLiteral("_1-CCE.xml")));
    EXPECT_TRUE(registrada.contains(QStringLiteral("<cStat>135</cStat>"))) << registrada.toStdString();
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(registrada, QStringLiteral("infEvento"), &erro)) << erro.toStdString();

    // Its cancellation sent and its answer not stored yet (the workstation stopped meanwhile): the authority may hold
    // it cancelled already, so a letter is refused in words before anything is asked or sent.
    const qsizetype eventosAntes = sefaz->chamadas().count(QStringLiteral("NFeRecepcaoEvento4"));
    Registra_Cancelamento_Enviado(chaveNF);
    CartaCorrecao emCancelamento;
    Nova_CCe(emCancelamento);
    emCancelamento.chave = chave;
    emCancelamento.numero = nota.cab.numeroNF.trimmed();
    emCancelamento.sequencia = QStringLiteral("2");
    emCancelamento.correcao = carta.correcao;
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(emCancelamento));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("foi enviado à SEFAZ e sua resposta ainda não foi registrada")));
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeRecepcaoEvento4")), eventosAntes);
    Esquece_Cancelamento_Enviado(chaveNF);

    // Cancelled: the event's file verifies, the stock stays with the order and the user is told so.
    NotaEntrada tela;
    EnvioNF envio;
    mensagens().responder({ RespSim, RespSim, RespOK, RespOK });
    entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
    ASSERT_TRUE(Cancela_NF(tela, envio, chaveNF));
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNF }),
        QStringLiteral("135"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("cancelar o Pedido PED01-900")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SUM(ESTOQUE_ATUAL_FILIAL1) FROM PRODUTOS WHERE CODIGO IN ('P1', 'P2')")),
        QStringLiteral("14"));
    const QString eve = lerArquivo(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QStringLiteral("-caneve.xml")));
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(eve, QStringLiteral("procEventoCancNFe_v1.00.xsd")), "");
    EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(eve, QStringLiteral("infEvento"), &erro)) << erro.toStdString();

    // A correction letter for the cancelled note: refused before anything is asked or sent, naming the cancellation.
    const qsizetype eventos = sefaz->chamadas().count(QStringLiteral("NFeRecepcaoEvento4"));
    CartaCorrecao tardia;
    Nova_CCe(tardia);
    tardia.chave = chave;
    tardia.numero = nota.cab.numeroNF.trimmed();
    tardia.sequencia = QStringLiteral("2");
    tardia.correcao = QStringLiteral("Onde se le RUA DAS FLORES leia-se RUA DAS FLORES 200");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Envia_CCe(tardia));
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("está CANCELADA (status 135): não é possível enviar Carta de Correção")));
    EXPECT_EQ(sefaz->chamadas().count(QStringLiteral("NFeRecepcaoEvento4")), eventos);
    // The authority refuses it all the same when it is sent.
    QString resposta;
    try {
        TConfigNFE_DFX::EnviarCartaCorrecao(
            chave, tardia.correcao, {}, {}, {}, QStringLiteral("2"), {}, chave.mid(6, 14), {}, resposta);
    } catch (const std::exception&) {
        // a refused letter may raise: its answer is what matters
    }
    EXPECT_TRUE(resposta.contains(QStringLiteral("<cStat>580</cStat>"))) << resposta.toStdString();
    // Sent on purpose: the double's record of the refusal is taken here, not left as a fault of the program.
    EXPECT_EQ(sefaz->tomarErros().join(QLatin1Char('\n')).toStdString(),
        "NFeRecepcaoEvento4: 580 Rejeicao: O evento exige uma NF-e autorizada");
}

// The NF-e made from an order (which took over the order's receivables, the one it had settled with them) is answered
// that its number is voided at the authority (206): that note never bills the sale. The number is recorded voided with
// its status, and the order owes through its own receivables again, the settled one back as received; the NF holds
// none (left with them, the order was billed by nothing while another note could be made of it).
TEST_F(PedidoAteCancelamento, NFeDoPedidoComNumeroInutilizadoNaSefazDevolveAsContasAoPedido)
{
    executarSql({ "UPDATE PRODUTOS SET CFOP_PADRAO_PARA_DENTRO = 5.102, CFOP_PADRAO_PARA_FORA = 6.102, "
                  "CODIGO_MERCOSUL = '61091000' WHERE CODIGO = 'P1'",
        "UPDATE CLIENTES SET CODIGO_CIDADE = '3550308' WHERE CODIGO_CLIENTE = 1",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
        "DATA_EMISSAO, VR_TOTAL_LIQUIDO, FRETE, VENDA) VALUES (900, 'PED', 'PED01-900', 1, 1, 1, CURRENT_DATE, 75, 0, "
        "'S')",
        "INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, CGC_CPF, ENDERECO, NUMERO_ENDE, BAIRRO, CIDADE, ESTADO, CEP) "
        "VALUES (900, 'JOAO DA SILVA', '123.456.789-09', 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', 'SP', "
        "'01001-000')",
        "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL, "
        "SITUACAO_TRIB) VALUES (900, 1, 'P1', 3, 25, 75, '000')",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 1, 8, "
        "CURRENT_DATE + 30, 25)",
        "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR) VALUES (900, 2, 8, "
        "CURRENT_DATE + 60, 50)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, PARCELA, SITUACAO, VALOR, VALOR_RECEBIDO) "
        "VALUES ('PED01-900/01', NEXT VALUE FOR GEN_DUP_REC_ORDEM, 900, '01/02', 'Q', 25, 25)",
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, PARCELA, SITUACAO, VALOR) VALUES "
        "('PED01-900/02', NEXT VALUE FOR GEN_DUP_REC_ORDEM, 900, '02/02', 'A', 50)" });
    NotaEntrada nota;
    const qint64 chaveNF = nfDoPedido900(nota);
    ASSERT_FALSE(HasFailure());
    const auto contas = [](qint64 chave) {
        return valorSql(QStringLiteral("SELECT LIST(NUMERO_DUPLIC || ':' || SITUACAO || ':' || VALOR, ' ') FROM "
                                       "(SELECT * FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? ORDER BY PARCELA)"),
            { chave });
    };
    ASSERT_EQ(contas(900), QString()) << "the NF holds what is owed";

    SefazTeste::Roteiro r;
    r.cStatNotas = { 206 };
    r.xMotivoNotas = QStringLiteral("Rejeicao: NF-e ja esta inutilizada na Base de dados da SEFAZ");
    sefaz->roteirizar(r);
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(Emite_NFe(pagina, chaveNF, passos));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveNF }),
        QStringLiteral("206"));
    EXPECT_EQ(contas(900), QStringLiteral("PED01-900/01:Q:25.00 PED01-900/02:A:50.00"));
    EXPECT_EQ(contas(chaveNF), QString());
}

} // namespace
} // namespace pellurix::nfe::teste
