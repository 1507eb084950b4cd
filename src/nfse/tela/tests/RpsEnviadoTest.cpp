// A pending document that sent an RPS whose answer was lost may already be an NFS-e: nothing deletes it, corrects it
// or gives its service another RPS until the municipality has been asked and its answer stored.
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfse/tela/tests/TelaNFSePrefeituraTeste.h"

namespace pellurix::nfse {
namespace {

class RpsEnviado : public EnvioTelaNFSeTest {
protected:
    // The service of 200,00 sent: the municipality issues its NFS-e (`emitida`), the answer is lost and the user stops
    // the retries. The document stays pending with the RPS it was sent with.
    int enviadoSemResposta(bool emitida = true)
    {
        preparaDocumento();
        prefeitura->roteirizar(emitida ? std::deque<PassoEnvio> { PassoEnvio { TipoEnvio::ProcessarSemResposta } }
                                       : std::deque<PassoEnvio> { semConexao });
        janela.cancelado = [] { return true; };
        EnvioTelaNFSe(tela, janela).Enviar(false);
        janela.cancelado = [] { return false; };
        const int chave = ultimaChave();
        EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("P"));
        EXPECT_FALSE(nfse("NR_RPS_T1C3", chave).isEmpty());
        EXPECT_EQ(prefeitura->nfseDoRps(nfse("NR_RPS_T1C3", chave)).isEmpty(), !emitida);
        mensagens().limpar();
        return chave;
    }
    bool excluir(int chave)
    {
        nfe::LinhaGerenciadorNF linha;
        linha.chaveTabela = chave;
        linha.filial = 1;
        linha.statusNF = QStringLiteral("P");
        nfe::BtnExcluirRPS(linha);
        return valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave }).toInt()
            == 0;
    }
    const PassoEnvio semConexao { TipoEnvio::Mensagem, QStringLiteral("E999"), QStringLiteral("Timeout na conexão") };
    // The consultation gets nothing back: no answer of the municipality.
    const PassoEnvio semResposta { TipoEnvio::Vazio };
};

// "Excluir NF" in the manager on the document, "Sim": the municipality is asked by the RPS first. No answer: refused in
// words, the document kept; its NFS-e issued: stored on the document, which stays; nothing issued: deleted as before.
TEST_F(RpsEnviado, ExclusaoConsultaAPrefeituraAntes)
{
    const int chave = enviadoSemResposta();
    const QString rps = nfse("NR_RPS_T1C3", chave);
    prefeitura->roteirizar({ semResposta });
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(excluir(chave));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("não foi possível saber se ele virou NFS-e")))
        << mensagens().registros().last().texto.toStdString();

    mensagens().limpar();
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(excluir(chave));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já virou a NFS-e")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(nfse("NR_NF_T1C5", chave), prefeitura->nfseDoRps(rps));

    const int semNota = enviadoSemResposta(false);
    mensagens().responder({ RespSim });
    EXPECT_TRUE(excluir(semNota)) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { semNota }),
        QStringLiteral("0"));
    EXPECT_EQ(emissoes(), 2) << "nothing sent again";
}

// The document opened again and corrected (200,00 -> 250,00), "Gravar/Enviar": refused in words before anything is
// saved or sent. Sent as it is, the consultation finds its NFS-e and stores it: one NFS-e for the service.
TEST_F(RpsEnviado, CorrecaoRecusadaEnvioComoEstaGuardaANota)
{
    const int chave = enviadoSemResposta();
    const QString rps = nfse("NR_RPS_T1C3", chave);
    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    tela.documento().valores.valorServicos = d("250");
    tela.Calcula_Totais();
    tela.Informa_Valor_Plano(0, tela.documento().valores.valorLiquido);
    mensagens().responder({ RespOK, RespOK });
    EXPECT_FALSE(EnvioTelaNFSe(tela, janela).Enviar(false));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("já foi enviado à prefeitura")))
        << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(Decimal::fromString(nfse("SERV_VALOR_T1C9", chave)), d("200"));
    EXPECT_EQ(emissoes(), 1);

    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    mensagens().limpar();
    EXPECT_TRUE(EnvioTelaNFSe(tela, janela).Enviar(false)) << mensagens().registros().last().texto.toStdString();
    EXPECT_EQ(emissoes(), 1);
    EXPECT_EQ(prefeitura->rpsAutorizados().size(), 1);
    EXPECT_EQ(nfse("NR_NF_T1C5", chave), prefeitura->nfseDoRps(rps));
}

// A document an earlier version let be corrected after its RPS left (its value 250,00 now, the note issued at
// 200,00): the consultation's note is its own RPS's, stored on it, and the user told; no other RPS is taken.
TEST_F(RpsEnviado, NotaDoProprioRpsComDadosDoEnvioEGuardada)
{
    const int chave = enviadoSemResposta();
    const QString rps = nfse("NR_RPS_T1C3", chave);
    executarSql({ QStringLiteral("UPDATE VEN_NFS_T1 SET SERV_VALOR_T1C9 = 250, SERV_VALOR_LIQ_T1C29 = 250 WHERE "
                                 "CHAVE_TABELA_T1C1 = %1")
                      .arg(chave)
                      .toUtf8()
                      .constData() });
    tela.Prepara_Nova_NFSe();
    tela.Carrega_NFSe(chave);
    mensagens().responder(RespOK);
    EXPECT_TRUE(EnvioTelaNFSe(tela, janela).Enviar(false)) << mensagens().registros().last().texto.toStdString();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O RPS %1 deste documento virou a NFS-e").arg(rps)));
    EXPECT_EQ(emissoes(), 1);
    EXPECT_EQ(prefeitura->rpsAutorizados().size(), 1);
    EXPECT_EQ(nfse("STATUS_T1C44", chave), QStringLiteral("A"));
    EXPECT_EQ(nfse("NR_RPS_T1C3", chave), rps);
}

} // namespace
} // namespace pellurix::nfse
