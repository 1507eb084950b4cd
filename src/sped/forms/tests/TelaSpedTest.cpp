#include "platform/Caminhos.h"
#include "shared/forms/Espera.h"
#include "shared/forms/TRealEdit.h"
#include "shared/sistema/AbreArquivo.h"
#include "sped/forms/TF_SpedFisc_aPrincipal.h"
#include "sped/tests/SpedTeste.h"
#include "testsupport/Literais.h"

#include <QComboBox>
#include <QLineEdit>

// The generation screen as the user drives it: what it refuses before starting, the test date, the assessment
// panel and the way out after the file is made.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

class TelaSped : public SpedBancoTeste {
protected:
    void SetUp() override
    {
        SpedBancoTeste::SetUp();
        definirAberturaArquivo([this](const QString& arquivo) {
            telaAbertos << arquivo;
            return true;
        });
    }
    void TearDown() override
    {
        definirAberturaArquivo({});
        SpedBancoTeste::TearDown();
    }
    static bool arquivoExiste() { return QFile::exists(plataforma::caminhoLocal(GeracaoSped::arquivoSped())); }
    QStringList telaAbertos;
};

TEST_F(TelaSped, RecusaSemPeriodoOuFilialAntesDeComecar)
{
    struct Caso {
        const char* inicial;
        const char* teste;
        const char* filial;
        const char* titulo;
    };
    for (const Caso& c :
        { Caso { "", "", "1", "ERRO PERÍODO DE DATAS" }, Caso { "01/03/2031", "", "77", "ERRO CÓD. FILIAL" },
            Caso { "", "", "1' OR '1'='1", "ERRO PERÍODO DE DATAS" },
            Caso { "", "15/03/2031", "abc", "ERRO CÓD. FILIAL" } }) {
        SCOPED_TRACE(c.titulo);
        TF_SpedFisc_aPrincipal tela;
        tela.show();
        tela.C_DataInicial->setText(QString::fromUtf8(c.inicial));
        tela.C_DataFinal->setText(QString::fromUtf8(c.inicial).isEmpty() ? QString() : QStringLiteral("31/03/2031"));
        tela.C_DataTeste->setText(QString::fromUtf8(c.teste));
        tela.C_Filial->setText(QString::fromUtf8(c.filial));
        mensagens().responder(RespOK);
        tela.bIniciar_Geracao_SPEDClick();
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(c.titulo)));
        EXPECT_EQ(nullptr, F_AguardeEncer());
        EXPECT_FALSE(arquivoExiste());
    }
}

TEST_F(TelaSped, DataDeTesteGeraODiaEApuracaoFechaNoArquivo)
{
    gravaConfigPreenchida();
    TF_SpedFisc_aPrincipal tela;
    tela.show();
    EXPECT_EQ(QStringLiteral("1"), tela.C_Filial->text());
    tela.C_DataInicial->setText(QStringLiteral("01/03/2013"));
    EXPECT_EQ(QStringLiteral("007 - versão 1.06 (a partir de 01/07/2012)"), tela.CB_Versao_LayOut->currentText());
    EXPECT_FALSE(tela.CB_Versao_LayOut->isEnabled()) << "the layout is the period's, not a choice";
    tela.C_DataInicial->setText(QStringLiteral("01/03/2031"));
    tela.C_DataFinal->setText(QStringLiteral("31/03/2031"));
    tela.C_DataTeste->setText(QStringLiteral("15/03/2031")); // wins over the period
    // The CFOP 5405 box of sale 102, then the first step's end.
    mensagens().responder({ RespOK, RespOK });
    tela.bIniciar_Geracao_SPEDClick();
    EXPECT_TRUE(mensagens().exibiu(t("Primeira parte concluída")));
    EXPECT_EQ(QStringLiteral("15/03/2031"), tela.C_DataInicial->text());
    EXPECT_EQ(QStringLiteral("15/03/2031"), tela.C_DataFinal->text());
    EXPECT_EQ(d("0"), tela.camposApuracao[2]->Value()); // sale 102 debits nothing

    // Field 11 never negative; what the credits leave over is carried forward.
    tela.camposApuracao[2]->setValue(d("100"));
    tela.camposApuracao[6]->setValue(d("150"));
    tela.CalculaCampos_ApuracaoICMS();
    EXPECT_EQ(d("0"), tela.camposApuracao[11]->Value());
    EXPECT_EQ(d("50"), tela.camposApuracao[14]->Value());
    EXPECT_EQ(d("0"), tela.camposApuracao[13]->Value());

    // No recalculation, the success box, no e-mail: the screen still closes with the file made.
    mensagens().responder({ RespNao, RespOK, RespNao });
    tela.bConcluir_Geracao_SPEDClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Confirma enviar SPED.TXT para o email contador@exemplo.com.br ?")));
    EXPECT_EQ(QDialog::Accepted, tela.result());
    EXPECT_FALSE(tela.isVisible());
    QFile arquivo(plataforma::caminhoLocal(GeracaoSped::arquivoSped()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    EXPECT_TRUE(conteudo.startsWith("|0000|020|0|15032031|15032031|"));
    EXPECT_TRUE(
        conteudo.contains("|E110|100,00|0,00|0,00|0,00|150,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|50,00|0,00|\r\n"));
    // The program's error list (sale 102's CFOP) is shown; the writer refused nothing, so it has none.
    EXPECT_EQ(QStringList({ plataforma::caminhoLocal(GeracaoSped::arquivoErrosPellu()) }), telaAbertos);
}

} // namespace
} // namespace pellurix::sped
