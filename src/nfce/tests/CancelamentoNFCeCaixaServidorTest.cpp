#include "config/ConfigNFE_DFX.h"
#include "finance/cash/FechamentoCaixa.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfce/tests/SefazNFCe.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/EstacoesServidor.h"

#include <QFile>

// The NFC-e's cancellation and the register's closing on two workstations of one Firebird server.
namespace pellurix {
namespace {

using teste::NFCeAutorizada;

class CancelamentoNFCeCaixaServidor : public EstacoesServidor<teste::SefazNFCe> {
protected:
    void TearDown() override
    {
        definirServicosSefazNFCe({});
        definirImpressaoComprovanteCancelamento({});
        EstacoesServidor<teste::SefazNFCe>::TearDown();
    }

    // The database the fixture prepared (the branch's NFC-e settings) served by the test's own server, and this
    // workstation connected to it, still trusting the authority's double.
    void levarBancoAoServidor()
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.erro().toStdString();
        const QString cas = Le_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal);
        F_DadosCad()->fechar();
        arquivo = pasta(QStringLiteral("SERVIDOR.FDB"));
        ASSERT_TRUE(QFile::copy(caminhoBanco(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        conectar(servidor.endereco(arquivo), servidor.senha());
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, cas));
    }
};

// Workstation A cancels the NFC-e of a sale of shift 01, open; while its event is at the authority, workstation B
// closes shift 01. The closing waits for A's unit, which holds the day from before the event left: the note and its
// order are stored cancelled together, and shift 01 then closes counting the cancellation. (Before, B closed at once
// and the order, refused for want of an open register, stayed a live sale beside its cancelled note.)
TEST_F(CancelamentoNFCeCaixaServidor, FechamentoDuranteOEnvioEsperaONotaEOPedido)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    levarBancoAoServidor();
    ASSERT_FALSE(HasFailure());
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe&) {});
    const NFCeAutorizada a = autorizar(540);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7320, 540, QStringLiteral("100"), a.chave, a.protocolo);
    ASSERT_TRUE(teste::abrirTurnoDeHoje(mensagens(), "01"));

    const QString largada = pasta(QStringLiteral("largada"));
    const QString saida = pasta(QStringLiteral("estacaoB.txt"));
    auto b = estacao(QStringLiteral("DISABLED_EstacaoFechaOTurno01"), saida, largada);
    ASSERT_TRUE(esperarProntas(largada, 1)) << "workstation B did not start";
    // B closes while the event is at the authority; the answer comes once B closed, or after a while it spent waiting.
    bool fechouDuranteOEnvio = false;
    ServicosSefazNFCe servicos = servicosSefazNFCePadrao();
    servicos.cancelar = [&, enviar = servicos.cancelar](const QString& lote, const QString& chave,
                            const QString& protocolo, const QString& justificativa, const QString& cnpj,
                            const QString& modelo, QString& resposta) {
        largar(largada);
        fechouDuranteOEnvio = b->waitForFinished(3000);
        return enviar(lote, chave, protocolo, justificativa, cnpj, modelo, resposta);
    };
    definirServicosSefazNFCe(servicos);
    mensagens().limpar();
    QStringList andamento;
    Cancela_NFCe(a.chave, a.protocolo, QStringLiteral("Cancelamento da NFCe atravez do sistema"),
        a.chave + QStringLiteral("-nfce.xml"), pastaNFCe(), 7320, andamento);
    ASSERT_TRUE(b->state() == QProcess::NotRunning || b->waitForFinished(60000)) << "workstation B did not finish";

    EXPECT_FALSE(fechouDuranteOEnvio) << "the closing did not wait for the cancellation";
    EXPECT_EQ(mensagens().inesperadas(), QStringList()) << andamento.join(u'\n').toStdString();
    EXPECT_EQ(sefaz->situacao(a.chave), 101);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 7320")), QStringLiteral("135"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
        QStringLiteral("S"));
    QFile resultado(saida);
    ASSERT_TRUE(resultado.open(QIODevice::ReadOnly));
    EXPECT_EQ(resultado.readAll().trimmed().toStdString(), "fechado");
    F_DadosCad()->fechar();
}

TEST_F(CancelamentoNFCeCaixaServidor, DISABLED_EstacaoFechaOTurno01)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    const ResultadoFechamento r = Grava_Fechamento_Caixa(teste::turnoDeHoje("01"));
    QFile saida(qEnvironmentVariable(kSaida));
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(r == ResultadoFechamento::Fechado ? "fechado\n" : "não fechado\n");
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
