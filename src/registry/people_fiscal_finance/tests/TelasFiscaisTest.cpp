/*
 * Drives the fiscal registers and look-ups (taxes, ICMS rates, operation natures, CFOPs and tax
 * situation pickers) without a person at the screen. Replies to messages, entries in dialogs and
 * rows picked in look-ups are queued before the call that consumes them, so the order of the
 * queuing lines is part of each scenario. Results are then read from the widgets, from the
 * recorded requests and, for saved rows, from the database. CFOPs show a decimal comma on screen
 * ("5,405") but are stored and queried with a point (5.405).
 */
#include "registry/people_fiscal_finance/TributosAliquotas.h"
#include "registry/people_fiscal_finance/forms/ConsultasFiscais.h"
#include "registry/people_fiscal_finance/forms/PaineisCFOP.h"
#include "registry/people_fiscal_finance/forms/TF_AliqICM.h"
#include "registry/people_fiscal_finance/forms/TF_CFOP.h"
#include "registry/people_fiscal_finance/forms/TF_Cons_NatOper.h"
#include "registry/people_fiscal_finance/forms/TF_NatOperacao.h"
#include "registry/people_fiscal_finance/forms/TF_Tributos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/dialogos/TF_SituacaoTributaria.h"
#include "shared/fiscal/SituacaoTributaria.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// With PELLURIX_CAPTURAS set, the screen is saved there for a person to look at.
void capturarTelaFiscal(QWidget& janela, const char* nome)
{
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (pasta.isEmpty())
        return;
    // QPixmap::save does not create folders, so the path has to exist before the capture is
    // written; the name "cfop" ends up as fiscal-cfop.png inside it.
    QDir().mkpath(pasta);
    janela.grab().save(pasta + QStringLiteral("/fiscal-") + QLatin1String(nome) + QStringLiteral(".png"));
}

// Searches the whole widget tree by object name, for fields the window does not expose as members.
// It gives null when no QLineEdit has that name, and the callers dereference the result at once,
// so the name must match exactly.
QLineEdit* campo(QWidget& tela, const char* nome)
{
    return tela.findChild<QLineEdit*>(QLatin1String(nome));
}

class TelasFiscais : public BancoTeste {
protected:
    void TearDown() override
    {
        // The authorisation hook outlives a test body, and one of the tests installs a lambda that
        // refers to a local variable. Clearing it here also covers a test that left early through
        // a failed ASSERT.
        Define_Autorizacao_Tecnica({});
        BancoTeste::TearDown();
    }
};

// Follows one tax through insert, look-up and edit. Saving and cancelling an edit both end in
// Navegando, because a row is loaded in either case.
TEST_F(TelasFiscais, TributosNovoGravaEConsulta)
{
    TF_Tributos tela;
    tela.show();
    EXPECT_EQ(tela.texto(t("C_Codigo")), t("00"));
    tela.BtnNovoClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Editando);
    EXPECT_EQ(tela.C_CodFilial->text(), t("1"));
    tela.definirTexto(t("C_Codigo"), t("T05"));
    tela.definirTexto(t("C_Imposto"), t("7,00"));
    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(Le_Tributo(t("T05"), 1)->imposto, t("7,00"));
    capturarTelaFiscal(tela, "tributos");

    // The scripted look-up returns a row as column names and values. Both code and branch are
    // given, the same pair Le_Tributo takes to find a tax.
    consultas().escolher({ { t("TabTributosConsCODIGO"), t("01") }, { t("TabTributosConsCODIGO_FILIAL"), 1 } });
    tela.BtnConsultarClick();
    EXPECT_EQ(tela.texto(t("C_Codigo")), t("01"));
    EXPECT_EQ(tela.texto(t("C_Imposto")), t("0,00"));
    tela.BtnEditarClick();
    // The code identifies the row, so an edit may not change it; only a new row lets it be typed.
    EXPECT_TRUE(campo(tela, "C_Codigo")->isReadOnly());
    tela.BtnCancelarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
}

TEST_F(TelasFiscais, AliquotaICMSGravaEDefaultNaoSaiDoSistema)
{
    TF_AliqICM tela;
    tela.show();
    tela.BtnNovoClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Editando);
    tela.definirTexto(t("C_Cod"), t("GO"));
    tela.definirTexto(t("C_Aliq_contrib"), t("17,00"));
    tela.definirTexto(t("C_TributoContrib"), t("01"));
    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    // No number was typed for this row: the save itself has to leave the new key in codigo(), and
    // the query below relies on it to find the row.
    EXPECT_GT(tela.codigo(), 0);
    EXPECT_EQ(
        Consulta_Valor_SQL(t("select UF from ALIQ_ICMS where CODIGO = ?"), { tela.codigo() }).toString(), t("GO"));
    capturarTelaFiscal(tela, "aliquota-icms");
    // After saving, Alterar acts on the new row; the state stays fixed.
    tela.BtnEditarClick();
    EXPECT_TRUE(campo(tela, "C_Cod")->isReadOnly());
    EXPECT_FALSE(campo(tela, "C_Aliq_contrib")->isReadOnly());
    tela.BtnCancelarClick();
    // One OK is queued for the message the delete shows; no answer to a confirmation is supplied.
    mensagens().responder(RespOK);
    tela.definirTexto(t("C_Cod"), t("GO"));
    tela.BtnExcluirClick();
    EXPECT_TRUE(mensagens().exibiu(t("é default (padrão) do sistema e não pode ser excluida")));
}

TEST_F(TelasFiscais, NaturezaNovaENaturezaDoSistema)
{
    // "update or insert" gives the same row whether or not 003 already exists. There is no column
    // list, so the values must follow the table's column order.
    executarSql({ "update or insert into NAT_OPERACAO_NOVA values ('003', 'VENDA DE MERCADORIA', 'VENDA', 'NAO', 'NAO')" });
    TF_NatOperacao tela;
    tela.show();
    tela.BtnNovoClick();
    ASSERT_EQ(tela.estado(), EstadoCadastro::Editando);
    // The window proposes the code itself on Novo; 801 is not typed anywhere, and the query after
    // the save looks for the row under that same code.
    EXPECT_EQ(tela.texto(t("edCodigo")), t("801"));
    EXPECT_TRUE(tela.cbEditavel->isChecked());
    tela.definirTexto(t("edDesc"), t("REMESSA PARA CONSERTO"));
    // findText returns -1 for a text not in the list, which would leave the combo with no
    // selection; the stored FINALIDADE checked below would then not match.
    tela.cbFinalidade->setCurrentIndex(tela.cbFinalidade->findText(t("REMESSA")));
    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(Consulta_Valor_SQL(t("select FINALIDADE from NAT_OPERACAO_NOVA where CODIGO = '801'")).toString(),
        t("REMESSA"));
    capturarTelaFiscal(tela, "natureza");

    // A system nature: the technician refuses, then grants and frees the check boxes.
    bool concede = false;
    // The flag is captured by reference, so changing it later switches the technician's answer
    // without installing another hook.
    Define_Autorizacao_Tecnica([&concede](const QString&) { return concede; });
    consultas().escolher({ { t("TabNatOperacaoCODIGO"), t("003") } });
    tela.BtnConsultarClick();
    EXPECT_EQ(tela.texto(t("edDesc")), t("VENDA DE MERCADORIA"));
    mensagens().responder(RespOK);
    tela.BtnEditarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    concede = true;
    mensagens().responder(RespOK);
    tela.BtnEditarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Editando);
    EXPECT_TRUE(tela.cbEditavel->isEnabled());
    tela.BtnCancelarClick();
    // The permission lasts only for that edit: cancelling locks the check boxes again although the
    // hook would still grant.
    EXPECT_FALSE(tela.cbEditavel->isEnabled());
    mensagens().responder(RespOK);
    tela.BtnExcluirClick();
    // The message is matched by its identifier, so its wording can change without breaking the
    // test.
    EXPECT_TRUE(mensagens().exibiu(t("MSG-24072023155799")));
}

// The long path of the CFOP register: a new code with its related CFOPs, the code panel, the save,
// a second insert that is cancelled, and an edit that needs authorisation. Later steps depend on
// the 5.405 row saved in the middle.
TEST_F(TelasFiscais, CFOPNovoComPainelDeCodigosEGravacao)
{
    // The choice lists never depend on what the rows hold: rows without a taxation kind leave the list full.
    executarSql({ "UPDATE NAT_OPER SET TIPO_TRIBUTACAO_NA_EMISSAO_NF = NULL" });
    TF_CFOP tela;
    tela.resize(900, 900);
    tela.show();
    mensagens().responder(RespOK);
    tela.BtnNovoClick();
    ASSERT_EQ(tela.modoCFOP(), t("NOVO"));
    // Before the code says entry or exit, each related CFOP's field says which place it stands for.
    EXPECT_EQ(tela.rotuloRelacionado[1]->text(), t("Fora do Estado"));
    for (const QLabel* rotulo : tela.rotuloRelacionado)
        EXPECT_FALSE(rotulo->text().isEmpty());
    // The three related slots stand for inside the state, another state and abroad. A leading 5 is
    // an exit inside the state, so slot 0 takes the code itself and is locked, while slots 1 and 2
    // stay open for the counterparts.
    tela.C_Natureza->setText(t("5,405"));
    EXPECT_EQ(tela.lbDesc->text(), t("Saída Estadual"));
    EXPECT_EQ(tela.relacionado[0]->text(), t("5,405"));
    EXPECT_FALSE(tela.relacionado[0]->isEnabled());
    tela.relacionado[1]->setText(t("6,102"));
    // 9,999 has no register of its own, which brings up the warning beside slot 2. The warning
    // does not block the save: the value is read back further down as 9.999 from
    // CFOP_RELACIONADO_EX.
    tela.relacionado[2]->setText(t("9,999"));
    EXPECT_FALSE(tela.lbInexistente[2]->isHidden());
    tela.C_NomeNatureza->setText(t("VENDA COM ST"));
    tela.C_Cst_PisCofins->setText(t("01"));
    tela.cbTipo->setCurrentIndex(0);
    tela.cbFinalidade->setCurrentIndex(tela.cbFinalidade->findText(t("VENDA")));
    tela.cbAplicacao->setCurrentIndex(tela.cbAplicacao->findText(t("REVENDA")));
    for (QComboBox* lista : { tela.cbTipo, tela.cbFinalidade, tela.cbAplicacao, tela.cbTipoTribNFe })
        EXPECT_GE(lista->count(), 2) << lista->objectName().toStdString();
    tela.cbTipoTribNFe->setCurrentIndex(tela.cbTipoTribNFe->findText(t("SUBSTITUICAO_TRIBUTARIA")));

    // The code list: 10 then 00, in that order.
    mensagens().responder(RespOK);
    tela.Configurar(t("CSTV"));
    ASSERT_TRUE(tela.pnOperacao->isVisible());
    capturarTelaFiscal(tela, "cfop-painel");
    for (const char* codigo : { "10 -", "00 -" }) {
        // Entries are found by their code prefix, so the descriptions need not be repeated here.
        // value(0) gives null instead of failing on an empty result.
        tela.pnOperacao->lbDisp->setCurrentItem(
            tela.pnOperacao->lbDisp->findItems(t(codigo), Qt::MatchStartsWith).value(0));
        tela.pnOperacao->Incluir();
    }
    tela.BtnGravarClick(); // nothing while the panel is open
    EXPECT_EQ(tela.estado(), EstadoCadastro::Editando);
    tela.pnOperacao->Confirmar();
    // Each code is closed by a bar and the order of inclusion is kept, not sorted: 10 and then 00
    // gives |10|00|. The column read after the save holds the same text.
    EXPECT_EQ(tela.C_CSTs_ICMS_Compativeis->text(), t("|10|00|"));

    tela.BtnGravarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(Consulta_Valor_SQL(t("select CST_ICMS_VALIDACAO from NAT_OPER where CODIGO_NATUREZA = 5.405")).toString(),
        t("|10|00|"));
    // A single choice from the combo is stored in the same bar-delimited form as a list, so the
    // bars belong to the expected value.
    EXPECT_EQ(Consulta_Valor_SQL(t("select TIPO_TRIBUTACAO_NA_EMISSAO_NF from NAT_OPER where CODIGO_NATUREZA = 5.405"))
                  .toString(),
        t("|SUBSTITUICAO_TRIBUTARIA|"));
    EXPECT_EQ(
        Consulta_Valor_SQL(t("select CFOP_RELACIONADO_EX from NAT_OPER where CODIGO_NATUREZA = 5.405")).toString(),
        t("9.999"));
    capturarTelaFiscal(tela, "cfop");

    // Typing another CFOP empties the localities that are not its own.
    mensagens().responder(RespOK);
    tela.BtnNovoClick();
    // Sent as keystrokes rather than with setText, so the field's handling of typing is exercised
    // too: the typed point comes out as a comma.
    EntradasRoteirizadas::enviarTexto(tela.C_Natureza, t("5.102"));
    EXPECT_EQ(tela.C_Natureza->text(), t("5,102"));
    EXPECT_EQ(tela.relacionado[0]->text(), t("5,102"));
    tela.relacionado[2]->setText(t("7,102"));
    tela.C_Natureza->clear();
    EntradasRoteirizadas::enviarTexto(tela.C_Natureza, t("6,108"));
    // 6,108 belongs to another state, so it lands in slot 1. The 5,102 left from the previous code
    // and the 7,102 set by hand must both be gone, or they would be saved as relations of the
    // wrong CFOP.
    EXPECT_EQ(tela.relacionado[1]->text(), t("6,108"));
    EXPECT_TRUE(tela.relacionado[0]->text().isEmpty());
    EXPECT_TRUE(tela.relacionado[2]->text().isEmpty());
    EXPECT_EQ(tela.rotuloRelacionado[2]->text(), t("Exportação"));
    // Enter in the empty PIS/COFINS CST opens its table.
    entradas().escolher(6); // "07 - Operação Isenta da Contribuição"
    tela.C_Cst_PisCofins->setFocus();
    EntradasRoteirizadas::enviarTecla(tela.C_Cst_PisCofins, Qt::Key_Return);
    EXPECT_EQ(tela.C_Cst_PisCofins->text(), t("07"));
    EXPECT_EQ(tela.C_NomeCst_PisCofins->text(), t("Operação Isenta da Contribuição"));
    tela.BtnCancelarClick();
    // Cancelling an insert ends in Ocioso, unlike cancelling an edit, which returns to browsing
    // the loaded row.
    EXPECT_EQ(tela.estado(), EstadoCadastro::Ocioso);
    EXPECT_TRUE(tela.BtnExcluir->isEnabled());
    consultas().escolher({ { t("TabNat_OperConsCODIGO_NATUREZA"), t("5.405") } });
    tela.BtnConsultarClick();
    EXPECT_EQ(tela.modoCFOP(), t("CONSULTA"));
    EXPECT_EQ(tela.C_NomeNatureza->text(), t("VENDA COM ST"));

    // Alterar needs the technician.
    mensagens().responder(RespOK);
    // No authorisation hook is installed at this point, and the edit is refused: the state stays
    // in Navegando.
    tela.BtnEditarClick();
    EXPECT_EQ(tela.estado(), EstadoCadastro::Navegando);
    // Grants this one operation only, so the edit below also proves which text the register sends
    // when it asks.
    Define_Autorizacao_Tecnica([](const QString& operacao) { return operacao == t("PERMITIR ALTERAÇÃO DE CFOP"); });
    mensagens().responder(RespOK);
    tela.BtnEditarClick();
    EXPECT_EQ(tela.modoCFOP(), t("EDIT"));
    EXPECT_TRUE(tela.C_Natureza->isReadOnly());
}

// The first two constructor arguments are operation (1 entry, 2 exit) and destination (1 inside
// the state, 2 another state). Here 2, 1 and VENDA ask for sales leaving within the state, and the
// purpose given by the caller cannot be changed in the window.
TEST_F(TelasFiscais, ConsultaCFOPComFinalidadeFixada)
{
    TF_Cons_NatOper consulta(2, 1, t("VENDA"));
    consulta.show();
    EXPECT_FALSE(consulta.cbFiltraFinalidade->isEnabled());
    consulta.Edit_Consultar_Grid->setText(t("5102"));
    EXPECT_EQ(consulta.Edit_Consultar_Grid->text(), t("5,102"));
    EXPECT_EQ(consulta.modelo().texto(consulta.linhaAtual(), t("CFOP_PESQUISA")), t("5,102"));
    capturarTelaFiscal(consulta, "consulta-cfop");
    // 6.102 is outside the filters, yet typed whole it is found, and then refused by the purpose's checks.
    consulta.Edit_Consultar_Grid->setText(t("6102"));
    EXPECT_EQ(consulta.modelo().texto(consulta.linhaAtual(), t("CFOP_PESQUISA")), t("6,102"));
    mensagens().responder(RespOK);
    // accept() runs the checks before closing, so a refused CFOP shows its message and leaves the
    // window open for another choice.
    consulta.accept();
    EXPECT_TRUE(mensagens().exibiu(t("é para destino INTERESTADUAL")));
    EXPECT_TRUE(consulta.isVisible());

    // A free look-up narrowed by a filter word confirmed on its panel.
    executarSql({ "update NAT_OPER set MAIS_FILTROS = '|REVENDA|' where CODIGO_NATUREZA = 5.102" });
    TF_Cons_NatOper livre;
    livre.show();
    EXPECT_EQ(livre.modelo().rowCount(), 5); // the demo CFOPs
    livre.findChild<QPushButton*>(t("btMaisFiltros"))->click();
    ASSERT_TRUE(livre.pnMaisFiltros->isVisible());
    // The list offers the words found in MAIS_FILTROS; REVENDA, written to a single row above, is
    // the only one. Ticking it therefore cuts the five rows to one.
    ASSERT_EQ(livre.listMaisFiltros->count(), 1);
    livre.listMaisFiltros->item(0)->setCheckState(Qt::Checked);
    livre.findChild<QPushButton*>(t("btnOkMaisFiltros"))->click();
    EXPECT_FALSE(livre.pnMaisFiltros->isVisible());
    EXPECT_EQ(livre.modelo().rowCount(), 1);
    livre.accept(); // a free purpose checks nothing
    EXPECT_EQ(livre.result(), QDialog::Accepted);
}

// "Configurar" of the register and of the look-up opens the finality's suggested CFOPs with what each
// presets, only with the right COP_EDIT; the look-up then narrows its list by what was saved there.
TEST_F(TelasFiscais, ConfigurarSugeridosDoCadastroEDaConsulta)
{
    // Checks the i-th look-up request recorded since the test began; the record is not cleared in
    // between, so the indexes run 0, 1, 2. The ASSERT guards the access but leaves only this
    // lambda, not the test.
    const auto aberta = [this](int i, const char* finalidade, int operacao, int destino) {
        ASSERT_GT(consultas().registros().size(), i);
        const PedidoConsulta& p = consultas().registros()[i].pedido;
        EXPECT_EQ(p.formulario, t("TF_ConfigCFOP"));
        EXPECT_EQ(p.ajustes.value(t("Finalidade")).toString(), t(finalidade)) << i;
        EXPECT_EQ(p.ajustes.value(t("Operacao")).toInt(), operacao) << i;
        EXPECT_EQ(p.ajustes.value(t("Destino")).toInt(), destino) << i;
    };
    TF_CFOP cadastro;
    cadastro.show();
    cadastro.cbFinalidade->setCurrentIndex(cadastro.cbFinalidade->findText(t("VENDA")));
    consultas().escolher({});
    cadastro.btnConfig->click();
    // The register fixes neither operation nor destination, so both are handed over as -1.
    aberta(0, "VENDA", -1, -1);

    // Exit to another state under VENDA, showing its one suggestion; a second one suggested meanwhile is
    // listed afterwards.
    ASSERT_TRUE(ConfigGrava_Filial(t("NF-CFOP_VENDA"), t("6,102"), QString(), t("1")));
    TF_Cons_NatOper consulta(2, 2, t("VENDA"));
    consulta.show();
    ASSERT_EQ(consulta.modelo().rowCount(), 1);
    // The scripted configuration window saves nothing itself, so the second suggestion is written
    // beforehand. The open look-up still has one row and must reload after the window returns to
    // show two.
    ASSERT_TRUE(ConfigGrava_Filial(t("NF-CFOP_VENDA"), t("6,102|6,933"), QString(), t("1")));
    consultas().escolher({});
    consulta.findChild<QPushButton*>(t("btnConfig"))->click();
    // The window receives other numbers than the constructor: exit 2 becomes operation 0, entry 1
    // stays 1, and the destination is one less, so 2 becomes 1.
    aberta(1, "VENDA", 0, 1);
    EXPECT_EQ(consulta.modelo().rowCount(), 2);

    // A free look-up on entry inside the state: no finality handed over.
    TF_Cons_NatOper livre(1, 1, t("TODAS"));
    livre.show();
    consultas().escolher({});
    livre.findChild<QPushButton*>(t("btnConfig"))->click();
    aberta(2, "", 1, 0);

    // Without the right, and with the authorisation refused, nothing opens.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (2, 'ANA', 1, 'N')" });
    sessao().iCodigoUsuario = 2;
    // One cancellation for each of the two buttons pressed below. Both must ask for authorisation,
    // and the look-up record must stay at the three requests made earlier.
    entradas().cancelar();
    entradas().cancelar();
    cadastro.btnConfig->click();
    livre.findChild<QPushButton*>(t("btnConfig"))->click();
    EXPECT_EQ(consultas().registros().size(), 3);
    ASSERT_EQ(entradas().registros().size(), 2);
    EXPECT_EQ(entradas().registros()[0].pedido.formulario, t("F_AutorizaAcesso"));
    // The session is not local to this test, so the user is set to 1 again before it ends.
    sessao().iCodigoUsuario = 1;
}

TEST_F(TelasFiscais, EscolhedoresDaSituacaoTributaria)
{
    {
        TF_TribPeloICMSMerc tela;
        tela.show();
        capturarTelaFiscal(tela, "situacao-icms");
    }
    entradas().escolher(2);
    QString origem;
    Escolhe_Origem_Mercadoria(origem);
    entradas().escolher(8);
    QString situacao;
    Escolhe_CST_ICMS(situacao);
    // Picks count from zero: 2 is origin 2, and 8 is the ninth situation (00, 10, 20, 30, 40, 41,
    // 50, 51, 60). Origin and situation joined give 260.
    EXPECT_EQ(CST_Origem_Situacao(origem, situacao), t("260"));
    entradas().cancelar();
    Escolhe_CST_ICMS(situacao);
    // The variable still held the situation picked before; a cancelled picker must empty it rather
    // than leave the old choice.
    EXPECT_TRUE(situacao.isEmpty());
}

} // namespace
} // namespace pellurix
