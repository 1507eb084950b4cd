#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "registry/people_fiscal_finance/forms/PainelConsultaCnpj.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "registry/people_fiscal_finance/forms/TF_TermosTerceiros.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/TamanhoAbertura.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

using ::pellurix::teste::t;

class TelaClientes : public BancoTeste {
protected:
    void TearDown() override
    {
        definirRequisicaoHttp({});
        BancoTeste::TearDown();
    }
};

// With PELLURIX_CAPTURA naming a file prefix, the windows of the look-up are saved to be looked at.
void capturar(QWidget& janela, const char* nome)
{
    const QString prefixo = qEnvironmentVariable("PELLURIX_CAPTURA");
    if (prefixo.isEmpty())
        return;
    EXPECT_TRUE(janela.grab().save(prefixo + QLatin1Char('-') + QLatin1String(nome) + QStringLiteral(".png")));
}

// Answers the terms of use the next step opens: agreeing ticks the box and presses Enter.
void responderTermos(bool concorda)
{
    QTimer::singleShot(0, [concorda] {
        auto* termos = qobject_cast<TF_TermosTerceiros*>(QApplication::activeModalWidget());
        ASSERT_NE(termos, nullptr);
        EXPECT_FALSE(termos->BtnOK->isEnabled());
        if (concorda)
            termos->cbConcordo->setChecked(true);
        capturar(*termos, "termos");
        QKeyEvent tecla(QEvent::KeyPress, concorda ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        termos->previsualizarTecla(&tecla);
    });
}

TEST_F(TelaClientes, NovoClienteCnpjPainelDeEnderecoEGravacao)
{
    // Demo rights: the logged user may do everything.
    TF_Clientes tela;
    tela.show();
    tela.BtnNovoClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Editando);
    EXPECT_EQ(tela.modo(), t("INSERCAO"));
    tela.edit(t("C_CPF_CGC"))->setText(t("12abc34501de35"));
    tela.C_CPF_CGCExit();
    EXPECT_EQ(tela.sTipoPessoa, t("J"));
    EXPECT_TRUE(tela.cbIsentoIE->isVisible());
    EXPECT_EQ(tela.edit(t("C_CPF_CGC"))->text(), t("12.ABC.345/01DE-35"));
    tela.edit(t("C_CPF_CGC"))->setText(t("52998224725"));
    tela.C_CPF_CGCExit();
    EXPECT_EQ(tela.sTipoPessoa, t("F"));
    EXPECT_FALSE(tela.cbIsentoIE->isVisible());

    // Choosing resale without a state registration falls back to the final consumer.
    mensagens().responder(RespOK);
    tela.cbIndFinal->setCurrentIndex(0);
    emit tela.cbIndFinal->activated(0);
    EXPECT_EQ(tela.cbIndFinal->currentIndex(), 1);

    tela.edit(t("C_Nome"))->setText(t("FULANO DE TAL"));
    tela.edit(t("C_Endereco"))->setText(t("RUA 1"));
    tela.edit(t("C_CodigoCidade"))->setText(t("5300108"));
    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    const QString codigo = tela.texto(t("C_Codigo"));
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_EQ(Codigo_Cliente_Retorno(), codigo);
    // The delivery address followed the main one without a question.
    EXPECT_EQ(Consulta_Valor_SQL(t("select ENTR_ENDERECO from CLIENTES where CODIGO_CLIENTE = ?"), { codigo.toInt() })
                  .toString(),
        t("RUA 1"));

    // Code 1 is refused before any right is asked.
    tela.Navegar(1);
    mensagens().responder({ RespOK, RespOK });
    tela.BtnEditarClick();
    tela.BtnExcluirClick();
    EXPECT_TRUE(mensagens().exibiu(t("é default (padrão) do sistema")));
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
}

// The CNPJ list: a CPF refused, the terms declined change nothing, the direct look-up fills the fields, a
// provider that fails leaves the retry panel open.
TEST_F(TelaClientes, ConsultaDeCnpjPelaLista)
{
    int pedidos = 0;
    bool servicoNoAr = true;
    definirRequisicaoHttp([&](const QString&) {
        ++pedidos;
        if (!servicoNoAr)
            return RespostaHttp { false, t("Erro ao fazer requisição GET em x: HTTP 503 Service Unavailable") };
        return RespostaHttp { true,
            t(R"({"cnpj":"11222333000181","razao_social":"ACME LTDA","logradouro":"PAULISTA","numero":"S/N",)"
              R"("bairro":"BELA VISTA","municipio":"SAO PAULO","uf":"SP","cep":"01.310-100",)"
              R"("codigo_municipio_ibge":3550308,"ddd_telefone_1":"(11) 3333-4444","ddd_telefone_2":null})") };
    });
    TF_Clientes tela;
    tela.show();
    EXPECT_FALSE(tela.cbConsultaCNPJ->isEnabled()) << "only while a client is new or changed";
    tela.BtnNovoClick();
    ASSERT_TRUE(tela.cbConsultaCNPJ->isEnabled());
    const auto escolher = [&tela](int entrada) {
        tela.cbConsultaCNPJ->setCurrentIndex(entrada);
        tela.cbConsultaCNPJSelect(entrada);
        EXPECT_EQ(tela.cbConsultaCNPJ->currentIndex(), 0);
    };

    tela.edit(t("C_CPF_CGC"))->setText(t("529.982.247-25"));
    mensagens().responder(RespOK);
    escolher(4);
    EXPECT_TRUE(mensagens().exibiu(t("Você informou um CPF.")));

    tela.edit(t("C_CPF_CGC"))->setText(t("11.222.333/0001-81"));
    responderTermos(false);
    escolher(4);
    EXPECT_EQ(pedidos, 0);
    EXPECT_TRUE(tela.edit(t("C_Nome"))->text().isEmpty());

    responderTermos(true);
    escolher(4);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(tela.edit(t("C_Nome"))->text(), t("ACME LTDA"));
    EXPECT_EQ(tela.edit(t("C_numero"))->text(), t("0"));
    EXPECT_EQ(tela.edit(t("C_Cep"))->text(), t("01310-100"));
    EXPECT_EQ(tela.edit(t("C_Fone1"))->text(), t("1133334444"));
    EXPECT_EQ(tela.edit(t("C_CodigoCidade"))->text(), t("3550308"));
    EXPECT_FALSE(tela.pnConsultaCNPJ->isVisible());

    servicoNoAr = false;
    tela.edit(t("C_Nome"))->setText(t("DIGITADO"));
    responderTermos(true);
    mensagens().responder(RespOK);
    escolher(3);
    EXPECT_TRUE(mensagens().exibiu(t("ERRO SERVIDOR SEFAZ")));
    EXPECT_TRUE(tela.pnConsultaCNPJ->retentativa());
    capturar(tela, "retentativa");
    EXPECT_EQ(tela.edit(t("C_Nome"))->text(), t("DIGITADO"));
    // The retry asks for the captcha first (Enter in its box confirms); Esc closes the panel.
    mensagens().responder(RespOK);
    ASSERT_EQ(tela.focusWidget(), tela.pnConsultaCNPJ->edCaptcha);
    EntradasRoteirizadas::enviarTecla(tela.pnConsultaCNPJ->edCaptcha, Qt::Key_Return);
    EXPECT_TRUE(mensagens().exibiu(t("É necessário digitar o captcha.")));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    tela.previsualizarTecla(&esc);
    EXPECT_FALSE(tela.pnConsultaCNPJ->isVisible());
    EXPECT_EQ(tela.estado(), EstadoCadastro::Editando);
    tela.pnConsultaCNPJ->mostrarAguarde(99);
    capturar(tela, "aguarde");
    tela.pnConsultaCNPJ->fechar();
}

// A client saved while the order screen is open goes to it: with the setting "N" after the question (and
// "Não" keeps the register open without a hand-back), otherwise at once; the register then closes.
TEST_F(TelaClientes, ClienteGravadoVaiAoPedidoAberto)
{
    QDialog pedido;
    pedido.setObjectName(kTelaPedido);
    pedido.show();
    const auto gravarNovo = [](TF_Clientes& tela, const char* nome) {
        tela.BtnNovoClick();
        tela.edit(t("C_Nome"))->setText(t(nome));
        tela.edit(t("C_Endereco"))->setText(t("RUA 1"));
        tela.edit(t("C_CodigoCidade"))->setText(t("5300108"));
        tela.BtnGravarClick();
    };
    ASSERT_TRUE(ConfigGrava(t("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY"), t("N"), t("N")));
    {
        TF_Clientes tela;
        tela.show();
        // The delivery address question comes first, then the hand-back.
        mensagens().responder({ RespSim, RespNao });
        gravarNovo(tela, "CLIENTE FICA");
        EXPECT_EQ(mensagens().registros().last().titulo, t("DADOS DO CLIENTE"));
        EXPECT_TRUE(tela.isVisible());
        EXPECT_TRUE(Codigo_Cliente_Retorno().isEmpty());
        mensagens().responder({ RespSim, RespSim });
        gravarNovo(tela, "CLIENTE VAI");
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(Codigo_Cliente_Retorno(), tela.texto(t("C_Codigo")));
    }
    ASSERT_TRUE(ConfigGrava(t("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY"), t("S"), t("N")));
    {
        TF_Clientes tela;
        tela.show();
        gravarNovo(tela, "CLIENTE DIRETO");
        EXPECT_FALSE(tela.isVisible());
        EXPECT_EQ(Codigo_Cliente_Retorno(), tela.texto(t("C_Codigo")));
    }
    // Without the order screen the register stays where it is.
    pedido.hide();
    TF_Clientes tela;
    tela.show();
    gravarNovo(tela, "CLIENTE SEM PEDIDO");
    EXPECT_TRUE(tela.isVisible());
}

// "06-Limpar Clientes Duplicados" asks for confirmation, a principal user's password and the technician's
// authorisation before the unification window opens.
TEST_F(TelaClientes, LimparDuplicadosPedeConfirmacaoPrincipalETecnico)
{
    executarSql({ "insert into FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) values (2, 'ANA', 1, 'N')" });
    definirSenhas({ { 1, "TEC" }, { 2, "ANA" } });
    QStringList operacoes;
    Define_Autorizacao_Tecnica([&operacoes](const QString& operacao) {
        operacoes << operacao;
        return false;
    });
    TF_Clientes tela;
    mensagens().responder(RespNao);
    tela.limparDuplicados();
    EXPECT_TRUE(entradas().registros().isEmpty());

    mensagens().limpar();
    mensagens().responder(RespSim);
    mensagens().responder(RespOK);
    entradas().digitar(QStringLiteral("ANA"));
    tela.limparDuplicados();
    ASSERT_EQ(mensagens().registros().size(), 2);
    EXPECT_TRUE(mensagens().registros()[1].texto.startsWith(
        QString::fromUtf8("Operação permitida somente ao usuário principal")));
    EXPECT_TRUE(operacoes.isEmpty());

    mensagens().responder(RespSim);
    entradas().digitar(QStringLiteral("TEC"));
    tela.limparDuplicados();
    EXPECT_EQ(operacoes, QStringList({ QString::fromUtf8("EXCLUIR CLIENTES DUPLICADOS PELO CNPJ/CPF") }));
    Define_Autorizacao_Tecnica({});
}

// Enter in the group: a known code shows its name, another opens the look-up; then Enter moves on.
TEST_F(TelaClientes, EnterNoGrupoMostraOuConsulta)
{
    executarSql({ "INSERT INTO GR_CLI (CODIGO, NOME) VALUES (77, 'ATACADO')",
        "INSERT INTO GR_CLI (CODIGO, NOME) VALUES (78, 'VAREJO')" });
    TF_Clientes tela;
    tela.show();
    tela.BtnNovoClick();
    QLineEdit* grupo = tela.edit(t("C_Grupo"));
    const struct {
        const char* digitado;
        bool consulta;
        const char* nome;
    } casos[] = { { "77", false, "ATACADO" }, { "999", true, "VAREJO" }, { "", true, "VAREJO" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        consultas().limpar();
        tela.edit(t("C_NomeGrupo"))->clear();
        if (c.consulta)
            consultas().escolher({ { t("TabGr_CliConsCODIGO"), 78 }, { t("TabGr_CliConsNOME"), t("VAREJO") } });
        grupo->setText(t(c.digitado));
        grupo->setFocus();
        EntradasRoteirizadas::enviarTecla(grupo, Qt::Key_Return);
        ASSERT_EQ(consultas().registros().size(), c.consulta ? 1 : 0);
        if (c.consulta) {
            EXPECT_EQ(consultas().registros().at(0).pedido.formulario, t("TF_Cons_GruposDeClientes"));
            EXPECT_EQ(grupo->text(), t("78"));
        }
        EXPECT_EQ(tela.edit(t("C_NomeGrupo"))->text(), t(c.nome));
        EXPECT_NE(tela.focusWidget(), grupo);
    }
}

} // namespace
} // namespace pellurix
namespace pellurix {
namespace {

// On a 1366 x 768 screen the register opens at a size whose "Básico" page shows its whole width: the right column is
// never behind a horizontal scroll bar (the height may scroll).
TEST_F(TelaClientes, BasicoInteiroNaLarguraDeUmaTela1366x768)
{
    TF_Clientes tela;
    // What the opening rule does on that screen: the size the code gave, else the size the contents ask for.
    const QSize pedido = tela.testAttribute(Qt::WA_Resized) ? tela.size() : tela.sizeHint();
    tela.show();
    QScrollArea* basico = nullptr;
    for (QScrollArea* rolagem : tela.findChildren<QScrollArea*>())
        if (rolagem->isVisible())
            basico = rolagem;
    ASSERT_NE(basico, nullptr);
    const QMargins moldura = Moldura_Janela(tela);
    const QRect aberta
        = Geometria_Abertura(QRect(QPoint(), pedido), tela.minimumSize(), moldura, moldura, QRect(0, 0, 1366, 768));
    // The page's room at that width: the window's own margins around the page and the vertical scroll bar a short
    // screen shows beside it come off.
    const int margens = tela.width() - basico->viewport()->width()
        - (basico->verticalScrollBar()->isVisible() ? basico->verticalScrollBar()->width() : 0);
    const int barra = basico->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(aberta.width() - margens - barra, basico->widget()->minimumSizeHint().width())
        << aberta.width() << " x " << aberta.height();
}

} // namespace
} // namespace pellurix
