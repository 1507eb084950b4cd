#include "nfce/CloneNFC.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/emission/tests/ApoioPedidosNF.h"
#include "nfe/entry/RecuperacaoPedidosNF.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/vendas/NotasDaVenda.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/OutraEstacao.h"

#include <QFile>

// A sale has at most one live fiscal note of any kind: the NF-e of an order that has an NFC-e (or a coupon) is
// refused, and the NFC-e of an order made into an NF-e, each road asking its door inside its unit of work; an NF-e
// that covers a coupon's goods (5.929) stands beside the coupon and leaves the order's link to it.
namespace pellurix::nfe {
namespace {

constexpr qint64 kPedidoUnico = 540;

template <class Base> class NotaUnicaBase : public Base {
protected:
    // The order of 75,00 (3 × 25,00, a bank slip) and the branch's NFC-e numbering, on the database connected now.
    void prepararPedidos(std::initializer_list<qint64> chaves)
    {
        this->executarSql({ "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, FINALIDADE) VALUES (5.102, 'VENDA') "
                            "MATCHING (CODIGO_NATUREZA)",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = 'P1'" });
        for (const auto& [chave, conteudo] :
            { std::pair { "NOTA_FISCAL_CONSUMIDOR_SERIENF", "1" }, std::pair { "Nota_Fiscal_Eletronica_CRT", "1" },
                std::pair { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", "2" },
                std::pair { "NOTA_FISCAL-NOTA_FISCAL-ULTIMA_NF_IMPRESSAS_NFC-E", "0" } })
            ASSERT_TRUE(ConfigGrava_Filial(
                QString::fromLatin1(chave), QString::fromLatin1(conteudo), QStringLiteral("N"), QStringLiteral("1")));
        for (const qint64 chave : chaves)
            gravarPedidoTeste({ chave, { { "P1", "3", "25" } }, { { 8, "75" } } });
    }
    // The order taken over into a new NF, the form's number and nature chosen.
    NotaEntrada notaDoPedido(qint64 chave)
    {
        NotaEntrada nota;
        ServicosEmissaoNF emissao;
        this->mensagens().responder(RespSim);
        EXPECT_TRUE(
            Recuperar_Pedidos_Marcados(nota, emissao, QString::number(chave), QString::number(chave), { int(chave) }));
        nota.cab.numeroNF = QStringLiteral("1");
        nota.cab.naturezas = QStringList { QStringLiteral("003 - Venda de mercadoria") };
        nota.cab.indiceNatureza = 0;
        nota.cab.crt = QStringLiteral("3");
        return nota;
    }
    static OpcoesGravacaoNF gravacaoRapida()
    {
        OpcoesGravacaoNF opcoes;
        opcoes.tempos = { 20, 5000 };
        opcoes.aviso = [](const QString&) {};
        opcoes.continuar = [](const QString&) { return true; };
        return opcoes;
    }
    static OpcoesCloneNFC cloneRapido()
    {
        OpcoesCloneNFC o;
        o.tempos = { 20, 5000 };
        o.aviso = [](const QString&) {};
        o.continuar = [](const QString&) { return true; };
        return o;
    }
    // The NFC-e road's clone of the order and, when asked, its authorisation as the emission stores it.
    static int nfce(qint64 pedido, bool autorizada)
    {
        const ResultadoCloneNFC r = NovaNFC_Filial_Pedido(int(pedido), 0, cloneRapido());
        if (r.chave > 0 && autorizada) {
            UnidadeDeTrabalho unidade;
            Grava_Status_NF(unidade, r.chave, QStringLiteral("100"), { { QStringLiteral("NFE_ENVIADA"), "S" } });
            Vincula_Pedido_NFCe(unidade, int(pedido), r.chave, r.numero, true);
            unidade.commit();
        }
        return r.chave;
    }
    static QString valorDe(const char* sql, const QVariantList& valores = {})
    {
        return BaseGravacaoNF::valor(QString::fromLatin1(sql), valores);
    }
    static int notasVivas(qint64 pedido)
    {
        int vivas = 0;
        for (const NotaDaVenda& n : Notas_Da_Venda(pedido))
            vivas += n.viva ? 1 : 0;
        return vivas;
    }
};

class NotaUnicaDoPedido : public NotaUnicaBase<BaseGravacaoNF> {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        prepararPedidos({ kPedidoUnico });
    }
};

// One workstation: the order's NFC-e is authorised; the NF-e form takes the same order over: refused, as is an NF-e
// the form took it over into before the NFC-e, when saved. No NF, no second receivable, no stock lowered again, the
// order's link still its NFC-e.
TEST_F(NotaUnicaDoPedido, NFeRecusadaParaPedidoComNFCe)
{
    NotaEntrada antes = notaDoPedido(kPedidoUnico);
    ASSERT_FALSE(HasFailure());
    const int nfc = nfce(kPedidoUnico, true);
    ASSERT_GT(nfc, 0) << mensagens().inesperadas().join(u'|').toStdString();
    const QString vinculo = valorDe("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 540");
    ASSERT_EQ(vinculo, QStringLiteral("NFC01-1"));
    const QString receber = valorDe("SELECT COUNT(*) || ' ' || SUM(VALOR) FROM DUP_REC");
    const QString texto = QStringLiteral(
        "Esta venda já tem a NFC-e número 1 (status 100): não será emitida outra nota fiscal para ela.");

    NotaEntrada depois;
    ServicosEmissaoNF emissao;
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Recuperar_Pedidos_Marcados(depois, emissao, QStringLiteral("540"), QStringLiteral("540"), { 540 }));
    EXPECT_TRUE(mensagens().exibiu(texto));

    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(GravarNF(antes, false, log, {}, gravacaoRapida()));
    EXPECT_TRUE(mensagens().exibiu(texto)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valorDe("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("0"));
    EXPECT_EQ(valorDe("SELECT COUNT(*) || ' ' || SUM(VALOR) FROM DUP_REC"), receber);
    EXPECT_EQ(valorDe("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P1'"), QStringLiteral("100"));
    EXPECT_EQ(valorDe("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 540"), vinculo);
    EXPECT_EQ(notasVivas(kPedidoUnico), 1);
}

// The siblings: the NFC-e of an order made into an NF-e is refused naming the NF-e (saved, not sent yet); an order
// with a coupon refuses an NF-e of its goods, while an NF-e that covers the coupon's goods (5.929) is saved beside it
// and leaves the order's link to the coupon; a cancelled order gets no note.
TEST_F(NotaUnicaDoPedido, NotaDeQualquerTipoRecusaAOutra)
{
    NotaEntrada nota = notaDoPedido(kPedidoUnico);
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(GravarNF(nota, false, log, {}, gravacaoRapida())) << mensagens().inesperadas().join(u'|').toStdString();
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_EQ(nfce(kPedidoUnico, false), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Já foi emitido NF Nº NF01-1 através da recuperação deste pedido "
                                                  "(ainda não enviada)")));
    EXPECT_EQ(valorDe("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'"), QStringLiteral("0"));

    // Another order's coupon made after the NF-e form took that order over: an NF-e of its goods refused, one that
    // covers them (5.929) saved beside the coupon, the order's link left to it.
    gravarPedidoTeste({ 541, { { "P1", "1", "25" } } });
    NotaEntrada doCupom = notaDoPedido(541);
    doCupom.cab.numeroNF = QStringLiteral("2");
    executarSql({ "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, ORIGEM_DOC, "
                  "CANCELADO) VALUES (600, 'ECF', 'ECF01-77-600', 1, '77', 'PED541', 'N')",
        "UPDATE VEN_BASIC SET VINCULO_TIPO_DOC = 'ECF', VINCULO_DOC = '77' WHERE CHAVE_TABELA = 541" });
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(GravarNF(doCupom, false, log, {}, gravacaoRapida()));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Esta venda já tem o cupom fiscal número 77")));
    for (ItemNF& item : doCupom.itens)
        item.CFOP_ITENS = QStringLiteral("5,929");
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_TRUE(GravarNF(doCupom, false, log, {}, gravacaoRapida()))
        << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valorDe("SELECT VINCULO_TIPO_DOC || ' ' || VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 541"),
        QStringLiteral("ECF 77"));

    // A cancelled order.
    gravarPedidoTeste({ 542, { { "P1", "1", "25" } }, { { 1, "0" } }, "PED", "DF", "0", "0", "0", "S" });
    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_EQ(nfce(542, false), 0);
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("O pedido PED542 está cancelado: não é possível emitir nota fiscal.")));
}

// An NF-e covering the goods of a coupon (5.929) is a note of its sale: it bills nothing (the order keeps its
// receivables), and a second one of the same order, or an NFC-e after it, is refused naming it; the second neither
// bills nor takes the stock again.
TEST_F(NotaUnicaDoPedido, NFeDeCupomEUmaNotaDaVenda)
{
    const auto deCupom = [this](NotaEntrada nota, const char* numero) {
        nota.cab.numeroNF = QString::fromLatin1(numero);
        for (ItemNF& item : nota.itens)
            item.CFOP_ITENS = QStringLiteral("5,929");
        return nota;
    };
    NotaEntrada primeira = deCupom(notaDoPedido(kPedidoUnico), "1");
    NotaEntrada segunda = deCupom(notaDoPedido(kPedidoUnico), "2"); // a second form that took the order over too
    ASSERT_FALSE(HasFailure());
    const QString receberDoPedido = valorDe("SELECT COUNT(*) || ' ' || SUM(VALOR) FROM DUP_REC WHERE "
                                            "CHAVE_TABELA_VENDA = 540");
    mensagens().responder({ RespOK, RespOK, RespOK });
    ASSERT_TRUE(GravarNF(primeira, false, log, {}, gravacaoRapida()))
        << mensagens().inesperadas().join(u'|').toStdString();
    const QString receber = QStringLiteral("SELECT COUNT(*) || ' ' || COALESCE(SUM(VALOR), 0) FROM DUP_REC");
    EXPECT_EQ(BaseGravacaoNF::valor(receber), receberDoPedido) << "the order keeps what is owed, the NF bills nothing";
    const QString estoque = valorDe("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P1'");

    const QString texto = QStringLiteral("Já foi emitido NF Nº NF01-1 através da recuperação deste pedido");
    mensagens().limpar();
    mensagens().responder({ RespOK, RespOK, RespOK });
    EXPECT_FALSE(GravarNF(segunda, false, log, {}, gravacaoRapida()));
    EXPECT_TRUE(mensagens().exibiu(texto)) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(valorDe("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("1"));
    EXPECT_EQ(BaseGravacaoNF::valor(receber), receberDoPedido);
    EXPECT_EQ(valorDe("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P1'"), estoque);

    NotaEntrada terceira;
    ServicosEmissaoNF emissao;
    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Recuperar_Pedidos_Marcados(terceira, emissao, QStringLiteral("540"), QStringLiteral("540"), { 540 }));
    EXPECT_TRUE(mensagens().exibiu(texto));

    mensagens().limpar();
    mensagens().responder(RespOK);
    EXPECT_EQ(nfce(kPedidoUnico, false), 0);
    EXPECT_TRUE(mensagens().exibiu(texto));
    EXPECT_EQ(valorDe("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'"), QStringLiteral("0"));
}

// The order's NFC-e authorised, then the NF-e covering it (5.929) made from the order: the NFC-e and the order hold
// what the sale owes and moved, so the NF-e bills nothing and leaves the stock as it stands; the order's link stays
// its NFC-e.
TEST_F(NotaUnicaDoPedido, NFeDeCupomDepoisDaNFCeNaoCobraNemBaixaDeNovo)
{
    // Taken over on the form before the NFC-e, as the form of another workstation may have it.
    NotaEntrada nota = notaDoPedido(kPedidoUnico);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(nfce(kPedidoUnico, true), 0) << mensagens().inesperadas().join(u'|').toStdString();
    const QString receber = QStringLiteral("SELECT COUNT(*) || ' ' || COALESCE(SUM(VALOR), 0) FROM DUP_REC");
    const QString estoque = QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = 'P1'");
    const QString receberAntes = BaseGravacaoNF::valor(receber);
    const QString estoqueAntes = BaseGravacaoNF::valor(estoque);
    for (ItemNF& item : nota.itens)
        item.CFOP_ITENS = QStringLiteral("5,929");
    mensagens().responder({ RespOK, RespOK, RespOK });
    ASSERT_TRUE(GravarNF(nota, false, log, {}, gravacaoRapida())) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(valorDe("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("1"));
    EXPECT_EQ(BaseGravacaoNF::valor(receber), receberAntes) << "the NF-e billed the sale again";
    EXPECT_EQ(BaseGravacaoNF::valor(estoque), estoqueAntes) << "the NF-e took the stock again";
    EXPECT_EQ(valorDe("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = 540"), QStringLiteral("NFC01-1"));
}

// Two workstations at once, each on its own real process: A issues the order's NFC-e (its clone, where the road
// decides), B saves the NF-e it took the same order over into. For every order one of them is refused: each ends with
// one live note, the one its link names.
class NotaUnicaServidor : public NotaUnicaBase<EstacoesServidor<BaseGravacaoNF>> {
protected:
    static constexpr int kRodadas = 6;
};

TEST_F(NotaUnicaServidor, NFCeENFeDoMesmoPedidoAoMesmoTempo)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    iniciarServidor();
    prepararDadosEntrada();
    prepararDadosGravacao();
    prepararPedidos({ 550, 551, 552, 553, 554, 555 });
    ASSERT_FALSE(HasFailure());
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        const qint64 pedido = 550 + rodada;
        const QString largada = pasta(QStringLiteral("largada_%1").arg(rodada));
        auto a = estacao(QStringLiteral("DISABLED_EstacaoEmiteNFCe"), pasta(QStringLiteral("a%1.txt").arg(rodada)),
            largada, int(pedido));
        auto b = estacao(QStringLiteral("DISABLED_EstacaoGravaNFe"), pasta(QStringLiteral("b%1.txt").arg(rodada)),
            largada, int(pedido));
        ASSERT_TRUE(a->waitForStarted(10000) && b->waitForStarted(10000));
        ASSERT_TRUE(esperarProntas(largada, 2)) << "the workstations did not connect";
        largar(largada);
        ASSERT_TRUE(a->waitForFinished(120000) && b->waitForFinished(120000));
        const QString respostas = pellurix::teste::lerResposta(pasta(QStringLiteral("a%1.txt").arg(rodada)))
            + QLatin1Char('|') + pellurix::teste::lerResposta(pasta(QStringLiteral("b%1.txt").arg(rodada)));
        const QList<NotaDaVenda> notas = Notas_Da_Venda(pedido);
        int vivas = 0;
        QString viva;
        for (const NotaDaVenda& n : notas) {
            if (n.viva) {
                ++vivas;
                viva = n.vinculo();
            }
        }
        EXPECT_EQ(vivas, 1) << "order " << pedido << ": " << respostas.toStdString();
        // The one refused is told in words: a lost conflict runs its unit again, no database text reaches a box.
        for (const char* cru : { "deadlock", "update conflicts", "lock conflict", "erased record" })
            EXPECT_FALSE(respostas.contains(QLatin1String(cru), Qt::CaseInsensitive))
                << "order " << pedido << ": " << respostas.toStdString();
        EXPECT_EQ(valorDe("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { pedido }), viva);
    }
    F_DadosCad()->fechar();
}

TEST_F(NotaUnicaServidor, DISABLED_EstacaoEmiteNFCe)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste da nota única";
    mensagens().responder(RespOK);
    const int chave = nfce(qEnvironmentVariableIntValue(kQuantos), true);
    pellurix::teste::gravarResposta(
        qEnvironmentVariable(kSaida), chave > 0 ? QStringLiteral("NFC-e") : QStringLiteral("recusada"), mensagens());
    F_DadosCad()->fechar();
}

TEST_F(NotaUnicaServidor, DISABLED_EstacaoGravaNFe)
{
    NotaEntrada nota;
    ASSERT_TRUE(conectarComoEstacao([&] { nota = notaDoPedido(qEnvironmentVariableIntValue(kQuantos)); }))
        << "só roda como estação do teste da nota única";
    for (int i = 0; i < 4; ++i)
        mensagens().responder(RespOK);
    const bool gravada = GravarNF(nota, false, log, {}, gravacaoRapida());
    pellurix::teste::gravarResposta(
        qEnvironmentVariable(kSaida), gravada ? QStringLiteral("NF-e") : QStringLiteral("recusada"), mensagens());
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix::nfe
