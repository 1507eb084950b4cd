#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "finance/cash/FechamentoCaixa.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "nfce/tests/SefazNFCe.h"
#include "sales/orders/tests/TurnosDaVenda.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/ArquivoIni.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/OutraEstacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The NFC-e on two workstations of one Firebird server: its cancellation against the register's closing, and the
// authority's answer stored while another workstation writes the order.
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

// Where workstation B of the test below holds its write of the note, uncommitted.
teste::Encontro segurandoANota(const QString& pastaDoTeste)
{
    return teste::Encontro(QDir(pastaDoTeste).filePath(QStringLiteral("segurando")));
}

// The authority authorised the NFC-e; while this workstation stores its answer, workstation B (consulting the same
// note) writes its row and commits: the storing unit loses the conflict, runs again and stores the note with its
// order, and no database text reaches the user (the note is authorised there whatever the database did).
TEST_F(CancelamentoNFCeCaixaServidor, AutorizacaoGuardadaMesmoQuandoPerdeUmConflito)
{
    PELLURIX_EXIGE_SERVIDOR_FIREBIRD();
    levarBancoAoServidor();
    ASSERT_FALSE(HasFailure());
    const NFCeAutorizada a = autorizar(541);
    const int pedido = gravarPedido();
    nfcDoPedido(pedido, 7321, 541, QString());
    dfe::nfe::TDfxNFe componente;
    componente.InicializarNFe();
    ASSERT_TRUE(componente.NotasFiscais().LoadFromString(a.xml));

    auto b = estacao(QStringLiteral("DISABLED_EstacaoEscreveANota"), pasta(QStringLiteral("estacaoB.txt")), {}, 7321);
    ASSERT_TRUE(segurandoANota(pasta(QString())).esperarChegada(*b)) << "workstation B never held the note";
    segurandoANota(pasta(QString())).liberar(); // B commits a moment later, while this unit waits on the note
    try {
        Salva_Dados_NFCe(componente, a.xml, pedido, 7321, true);
    } catch (const std::exception& e) {
        ADD_FAILURE() << textoDoErro(e).toStdString();
    }
    ASSERT_TRUE(b->waitForFinished(60000));
    EXPECT_EQ(b->exitCode(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = 7321")), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
        QStringLiteral("NFC01-541"));
    F_DadosCad()->fechar();
}

// Workstation B of the test above: writes the note's row, holds it until let go, then commits a moment later.
TEST_F(CancelamentoNFCeCaixaServidor, DISABLED_EstacaoEscreveANota)
{
    ASSERT_TRUE(conectarComoEstacao()) << "só roda como estação do teste de duas estações";
    const int nota = qEnvironmentVariableIntValue(kQuantos);
    UnidadeDeTrabalho unidade;
    Executa_SQL_Comando(
        QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = NFE_ENVIADA WHERE CHAVE_TABELA = ?"), unidade, { nota });
    segurandoANota(QFileInfo(qEnvironmentVariable(kSaida)).dir().path()).chegarEEsperar();
    QThread::msleep(1500);
    unidade.commit();
    F_DadosCad()->fechar();
}

} // namespace
} // namespace pellurix
