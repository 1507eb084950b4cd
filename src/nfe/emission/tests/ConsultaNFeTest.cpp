#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/ConsultaNF.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "shared/data/SqlGenerico.h"

// The consultations of the send page: by receipt never consults; by key answers from the authority, writes the
// status and a key only where the NF had none.
namespace pellurix::nfe::teste {
namespace {

class ConsultaNFe : public EnvioNFeTeste {
protected:
    qint64 autorizada(QString& chave)
    {
        NFTeste nf;
        nf.itens = { ItemTeste {} };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        gravar(nf);
        EXPECT_TRUE(prepararEnvio(nf.chave));
        EXPECT_EQ(Envia_NF(*hospede), kPassoOK);
        chave = hospede->componente->NotasFiscais()[0].NumID();
        return nf.chave;
    }
    QString coluna(qint64 chave, const char* nome) const
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select %1 from VEN_NF where CHAVE_TABELA = ?").arg(QLatin1String(nome)), { chave })
            .toString()
            .trimmed();
    }
};

TEST_F(ConsultaNFe, PeloReciboNuncaConsulta)
{
    HospedeEmissaoNFe& h = novoHospede(1);
    mensagens().responder(0);
    EXPECT_EQ(Consulta_PeloNr_Recibo(h), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("número do recibo de envio")));
    EXPECT_FALSE(mensagens().registros().last().texto.contains(QStringLiteral("Consulta_Recibo"))) << "no routine";
    envio.cancelarTentativas = true;
    EXPECT_EQ(Consulta_PeloNr_Recibo(h), QString());
    EXPECT_TRUE(envio.andamento.last().contains(QStringLiteral("Concluída a consulta do recibo")));
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

TEST_F(ConsultaNFe, PelaChaveSemConsultarQuandoNadaHaASaber)
{
    HospedeEmissaoNFe& h = novoHospede(1);
    const QString chave = QStringLiteral("35261211222333000181550010000001011000001010");
    mensagens().responder(0);
    EXPECT_EQ(Consulta_NF(h, chave, QStringLiteral("204"), {}), QStringLiteral("|OK|"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("esta NF já foi enviada antes")));

    h.quadro(EtapaNFe::ConsultaRecibo).memo
        = QStringLiteral("<retConsReciNFe><infProt><cStat>539</cStat><xMotivo>Rejeição: "
                         "Duplicidade</xMotivo></infProt></retConsReciNFe>");
    mensagens().responder(0);
    EXPECT_EQ(Consulta_NF(h, chave, QString(), {}), QStringLiteral("|ERRO|"));
    h.quadro(EtapaNFe::ConsultaRecibo).memo.clear();

    mensagens().responder(1); // "Não": no consultation
    EXPECT_EQ(Consulta_NF(h, chave, QStringLiteral("100"), {}), QStringLiteral("|OK|"));
    EXPECT_TRUE(sefaz->chamadas().isEmpty());
}

TEST_F(ConsultaNFe, PelaChaveGravaStatusEChaveSoOndeNaoHavia)
{
    QString chave;
    const qint64 nf = autorizada(chave);
    ASSERT_EQ(chave.size(), 44);

    // The NF lost its status and holds another key: the status comes back, the key recorded stays.
    const QString outra = QStringLiteral("35261211222333000181550010000009991000099990");
    executarSql({ "update VEN_NF set STATUS_NF = '', CHAVE_NFE = '35261211222333000181550010000009991000099990'" });
    HospedeEmissaoNFe& h = novoHospede(nf);
    mensagens().responder(0);
    EXPECT_EQ(
        Consulta_NF(h, chave, QString(), {}), QStringLiteral("|OK|INI_ID_NF=") + chave + QStringLiteral("=FIM_ID_NF|"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("SUCESSO NO ENVIO DA SUA NF")));
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), outra);
    EXPECT_EQ(h.quadro(EtapaNFe::ConsultaChave).rotulo, QStringLiteral("CONCLUIDO"));

    // Without a key the authority's is written; an unknown NF-e is an error of the consultation, and 217 (about the
    // request, not the note) changes no stored status.
    executarSql({ "update VEN_NF set CHAVE_NFE = NULL" });
    mensagens().responder(0);
    Consulta_NF(h, chave, QString(), {});
    EXPECT_EQ(coluna(nf, "CHAVE_NFE"), chave);
    mensagens().responder(0);
    const QString desconhecida = QStringLiteral("35261211222333000181550010000007771000077777");
    EXPECT_TRUE(
        Consulta_NF(h, desconhecida, QString(), {}).startsWith(QStringLiteral("ERRO NA CONSULTA DA SUA NF, Motivo:")));
    EXPECT_EQ(coluna(nf, "STATUS_NF"), QStringLiteral("100"));

    // A consultation that fails tells it once and ends.
    mensagens().responder(0);
    EXPECT_EQ(Consulta_NF(h, QStringLiteral("35261211222333000181550010000007771000077770"), QString(), {}), QString());
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
}

} // namespace
} // namespace pellurix::nfe::teste
