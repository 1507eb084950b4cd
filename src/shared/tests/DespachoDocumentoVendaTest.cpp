#include "shared/impressao/DespachoDocumentoVenda.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressoras/EscolhaSaidaVenda.h"
#include "shared/vendas/DocumentoVenda.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Records what the dispatcher asked of the print form.
class FormularioGravado : public FormularioImpressaoPedido {
public:
    // Only a reference is kept, so the list must outlive the form. The fixture owns the list and
    // removes the form in TearDown.
    explicit FormularioGravado(QStringList& chamadas)
        : m_chamadas(chamadas)
    {
    }
    // The flag is written out as a word, so key 8201 with true is recorded as "inteira 8201
    // imprimir".
    void paginaInteira(int chave, bool imprimir) override
    {
        m_chamadas << QStringLiteral("inteira %1 %2").arg(chave).arg(imprimir ? "imprimir" : "visualizar");
    }
    void meiaPagina(int chave, bool imprimir) override
    {
        m_chamadas << QStringLiteral("meia %1 %2").arg(chave).arg(imprimir ? "imprimir" : "visualizar");
    }
    void modoTexto(int chave, const QString& pagina, const QString& tipo) override
    {
        m_chamadas << QStringLiteral("texto %1 %2 %3").arg(chave).arg(pagina, tipo);
    }
    void comandaTexto(int chave, int copias) override
    {
        m_chamadas << QStringLiteral("comanda-texto %1 %2").arg(chave).arg(copias);
    }
    void comandaGrafica(int chave) override { m_chamadas << QStringLiteral("comanda-grafica %1").arg(chave); }
    // Promissory notes and payment booklets are recorded by document number, because they receive
    // the whole document and not just its key.
    void notasPromissorias(const TIDDocVenda& d, const QString& acao) override
    {
        m_chamadas << QStringLiteral("notas %1 %2").arg(d.NR_PED_ORC_OS, acao);
    }
    void carne(const TIDDocVenda& d, const QString& acao) override
    {
        m_chamadas << QStringLiteral("carne %1 %2").arg(d.NR_PED_ORC_OS, acao);
    }

private:
    QStringList& m_chamadas;
};

class Despacho : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // The current-print state is global, so it is reset to keep one test's key and action from
        // reaching the next.
        reiniciarImpressaoCorrente();
        pastasFiscais().sPastaNFCeLog20 = sessao().sPastaSistema + QStringLiteral("NFCe\\Log20");
        // The documents that the dispatcher looks up by key. 8205 differs from 8201 in being
        // cancelled, and 8204 is a coupon whose number has the form of an order's.
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8201, 'PED', 'PED01-21', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8202, 'ORC', 'ORC01-22', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8203, 'OS', 'OS01-23', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8204, 'ECF', 'PED01-24', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CANCELADO) VALUES "
            "(8205, 'PED', 'PED01-25', 1, 'S')",
        });
        definirFormularioImpressaoPedido(std::make_unique<FormularioGravado>(chamadas));
        // Stands for the window where the user picks action and layout: it notes the key it was
        // opened for and returns whatever escolha holds at that moment.
        definirJanelaEscolhaSaida([this](int chave, bool, bool) {
            escolhas << chave;
            return escolha;
        });
        definirEnvioEmailDocumento([this](const TIDDocVenda&, const QString& numero, const QString& rotulo) {
            chamadas << QStringLiteral("email %1 %2").arg(numero, rotulo);
        });
    }
    void TearDown() override
    {
        definirFormularioImpressaoPedido(nullptr);
        definirJanelaEscolhaSaida({});
        definirEnvioEmailDocumento({});
        // One test installs NFC-e services that capture its local variables, so they are cleared
        // here even if that test ends early.
        definirServicosNFCe({});
        BancoTeste::TearDown();
    }
    // Fills in just the type, the number and the key, which is kept as text.
    static TIDDocVenda documento(const char* tipo, const char* numero, int chave)
    {
        TIDDocVenda d;
        d.TIPO_DOC = QString::fromLatin1(tipo);
        d.NR_PED_ORC_OS = QString::fromLatin1(numero);
        d.CHAVE_TABELA = QString::number(chave);
        return d;
    }
    // Clears chamadas first, so the result holds this call alone, but leaves escolhas to grow
    // through the test. Action and layout take effect only if the choice window is opened.
    QStringList imprimir(const TIDDocVenda& d, const char* acao, const char* layout)
    {
        chamadas.clear();
        escolha.acao = QString::fromLatin1(acao);
        escolha.layout = QString::fromLatin1(layout);
        Imprime_Documento_Venda(d);
        return chamadas;
    }

    QStringList chamadas;
    QList<int> escolhas;
    EscolhaSaida escolha;
};

TEST_F(Despacho, TabelaDeLayouts)
{
    const TIDDocVenda ped = documento("PED", "PED01-21", 8201);
    const TIDDocVenda orc = documento("ORC", "ORC01-22", 8202);
    const TIDDocVenda os = documento("OS", "OS01-23", 8203);
    // An empty expected text means nothing was asked of the form or the e-mail sender, as for a
    // layout with an unknown name. The service order on the half page is recorded with type PED,
    // and the matrix receipt with REC.
    const struct {
        TIDDocVenda doc;
        const char *acao, *layout, *esperado;
    } casos[] = {
        { ped, "IMPRIMIR", "A-PAGINA_INTEIRA_A4.LAY", "inteira 8201 imprimir" },
        { ped, "VISUALIZAR", "a-pagina_inteira_a4.lay", "inteira 8201 visualizar" }, // lower case recognised
        { ped, "ENVIAR", "A-PAGINA_INTEIRA_A4.LAY", "email PED01-21 Pedido:" },
        { ped, "IMPRIMIR", "6-MEIA_PAGINA.LAY", "meia 8201 imprimir" },
        { ped, "VISUALIZAR", "7-MEIA_PAGINA_2_VIAS.LAY", "meia 8201 visualizar" },
        { orc, "ENVIAR", "F-RECIBO.LAY", "email ORC01-22 Orçamento:" },
        { ped, "VISUALIZAR", "B-PAGINA_INTEIRA_MATRIC.LAY", "texto 8201 PAGINA_INTEIRA PED" },
        { orc, "IMPRIMIR", "B-PAGINA_INTEIRA_MATRIC.LAY", "texto 8202 PAGINA_INTEIRA ORC" },
        { os, "IMPRIMIR", "9-MEIA_PAGINA_MATRICIAL.LAY", "texto 8203 PAGINA_MEIA PED" },
        { ped, "ENVIAR", "8-COMANDA.LAY", "comanda-grafica 8201" }, // rows 4 to 7 print whatever the action
        { ped, "IMPRIMIR", "X-RECIBO_MATRICIAL.LAY", "texto 8201 PAGINA_MEIA REC" },
        { ped, "VISUALIZAR", "D-NOTA_PROMISSORIA.LAY", "notas PED01-21 VISUALIZAR" },
        { orc, "IMPRIMIR", "E-CARNE.LAY", "carne ORC01-22 IMPRIMIR" },
        { ped, "IMPRIMIR", "Z-NADA.LAY", "" },
    };
    for (const auto& c : casos) {
        const QStringList feito = imprimir(c.doc, c.acao, c.layout);
        // Joining the calls makes a second, unwanted call show up as a difference.
        EXPECT_EQ(feito.join(QLatin1Char(';')), QString::fromUtf8(c.esperado)) << c.acao << " " << c.layout;
    }
    // The last case prints nothing but still sets the key: the case before it used 8202.
    EXPECT_EQ(impressaoCorrente().iChaveDocumentoImpressao, 8201);
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

TEST_F(Despacho, LayoutFixoSemDialogoEComandaEmTexto)
{
    // With the layout choice not required, the configured layout is used. An UPDATE changes only
    // rows that exist, so the test database must already hold these settings.
    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'N' WHERE SECAO_CAMPO = 'PEDIDO-EXIGIRLAYOUTIMPRESSAO'",
        "UPDATE CONFIG SET CONTEUDO = 'E-PAGINA_INTEIRA_A4.LAY' WHERE SECAO_CAMPO = "
        "'PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO'" });
    // The choice is set to CANCELAR, which would print nothing, so the printed page shows that the
    // window was not consulted. The layout's first letter differs from the one in the table and
    // the full page is still chosen.
    EXPECT_EQ(imprimir(documento("PED", "PED01-21", 8201), "CANCELAR", ""), QStringList { "inteira 8201 imprimir" });
    EXPECT_TRUE(escolhas.isEmpty());
    EXPECT_EQ(impressaoCorrente().sAcaoImpressao, QStringLiteral("IMPRIMIR"));

    executarSql({ "UPDATE CONFIG SET CONTEUDO = 'S' WHERE SECAO_CAMPO = 'PEDIDO-EXIGIRLAYOUTIMPRESSAO'",
        "UPDATE CONFIG SET CONTEUDO = 'S' WHERE SECAO_CAMPO = 'PEDIDO-COMANDA_MODO_TEXTO'" });
    // Requiring the choice again opens the window, and the text-mode setting sends the same layout
    // to the text order slip, one copy, instead of the graphic one.
    EXPECT_EQ(imprimir(documento("PED", "PED01-21", 8201), "IMPRIMIR", "8-Comanda.lay"),
        QStringList { "comanda-texto 8201 1" });
    EXPECT_EQ(escolhas, QList<int> { 8201 });
}

TEST_F(Despacho, NadaSaiSemDocumentoOuCancelado)
{
    // Cancelling in the window and a document without a number both end silently; only the
    // cancelled document shows a box.
    EXPECT_TRUE(imprimir(documento("PED", "PED01-21", 8201), "CANCELAR", "A-PAGINA_INTEIRA_A4.LAY").isEmpty());
    EXPECT_TRUE(imprimir(documento("PED", "", 8201), "IMPRIMIR", "A-PAGINA_INTEIRA_A4.LAY").isEmpty());
    mensagens().responder(RespOK);
    EXPECT_TRUE(imprimir(documento("PED", "PED01-25", 8205), "IMPRIMIR", "A-PAGINA_INTEIRA_A4.LAY").isEmpty());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("DOCUMENTO CANCELADO")));
    // A coupon copy with a promissory-note layout produces nothing (and asks nothing).
    EXPECT_TRUE(imprimir(documento("ECF", "PED01-24", 8204), "IMPRIMIR", "D-NOTA_PROMISSORIA.LAY").isEmpty());
    // One box in total confirms that the other three attempts asked and told nothing.
    EXPECT_EQ(mensagens().registros().size(), 1);
}

TEST_F(Despacho, NFCeVisualizaOuEmite)
{
    QStringList danfe;
    QList<int> emitidas;
    // The first service receives the XML and a printer name, the second emits the NFC-e for a key
    // and adds progress lines to the list it is given.
    definirServicosNFCe({ [&danfe](const QString& xml, const QString& impressora) { danfe << xml << impressora; },
        [&emitidas](int chave, QStringList& andamento) {
            emitidas << chave;
            andamento << QStringLiteral("Enviando NFC-e...") << QStringLiteral("Rejeitada");
        } });
    // No NFC-e yet: previewing tells so, printing emits and keeps the progress lines as "-log.txt".
    mensagens().responder(RespOK);
    imprimir(documento("PED", "PED01-21", 8201), "VISUALIZAR", "5-CUPOM_ELETRONICO.LAY");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Este pedido não está associado a uma NFCe.")));
    QStringList memo;
    // The choice is set directly because the imprimir helper does not pass a memo, the list that
    // receives the progress lines.
    escolha.acao = QStringLiteral("IMPRIMIR");
    escolha.layout = QStringLiteral("5-CUPOM_ELETRONICO.LAY");
    Imprime_Documento_Venda(documento("PED", "PED01-21", 8201), &memo);
    EXPECT_EQ(emitidas, QList<int> { 8201 });
    EXPECT_EQ(memo.size(), 2);
    // The folder carries the branch as two digits, Filial01 for branch 1.
    QFile log(plataforma::caminhoLocal(
        pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial01\\Log\\-log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), QStringLiteral("Enviando NFC-e...\nRejeitada\n"));

    // An NFC-e in offline contingency ("-50"): the preview prints from the contingency file.
    const QString acesso = QStringLiteral("53260112345678000190650010000001231000001234");
    // The NFC row points to the order through ORIGEM_DOC, and VEN_NF shares its key 8210, so the
    // order's number leads to the access key.
    executarSql(
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, ORIGEM_DOC, FILIAL) VALUES (8210, 'NFC', 'PED01-21', 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, TP_EMISS, STATUS_NF, CHAVE_NFE) VALUES (8210, 9, '-50', "
            "'53260112345678000190650010000001231000001234')" });
    pastasFiscais().sPastaXmlNFCe = sessao().sPastaSistema + QStringLiteral("NFCe\\Xml");
    ASSERT_TRUE(plataforma::criarPastas(pastasFiscais().sPastaXmlNFCe));
    // The file name is built from the same access key as CHAVE_NFE above; if the two differed, the
    // preview would not find this file.
    QFile xml(plataforma::caminhoLocal(
        pastasFiscais().sPastaXmlNFCe + QLatin1Char('\\') + acesso + QStringLiteral("-nfce-contingencia.xml")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<NFe/>");
    // Closed before the call so that the content is on disk when the dispatcher reads it.
    xml.close();
    imprimir(documento("PED", "PED01-21", 8201), "VISUALIZAR", "5-CUPOM_ELETRONICO.LAY");
    // Exactly one XML and one empty printer name: the first preview, without an NFC-e, printed
    // nothing.
    EXPECT_EQ(danfe, (QStringList { QStringLiteral("<NFe/>"), QString() }));
}

TEST_F(Despacho, ReimpressaoDeCupomSoPerguntaComVinculo)
{
    // Without a linked coupon the answer is false and no box appears, which is why no reply is
    // queued yet.
    EXPECT_FALSE(Confirma_Reimpressao_Cupom(8201));
    executarSql({ "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'ECF' WHERE CHAVE_TABELA = 8201" });
    // Replies are used in order, so the same document gives true and then false.
    mensagens().responder({ RespSim, RespNao });
    EXPECT_TRUE(Confirma_Reimpressao_Cupom(8201));
    EXPECT_FALSE(Confirma_Reimpressao_Cupom(8201));
    EXPECT_EQ(mensagens().registros().at(0).titulo, QStringLiteral("RE-IMPRESSAO DE CUPOM FISCAL"));
}

} // namespace
} // namespace pellurix
