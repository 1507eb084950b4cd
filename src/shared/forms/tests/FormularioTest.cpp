#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/Aparencia.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/FormularioBase.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/TComboBox.h"
#include "shared/forms/Teclado.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pellurix {

// A data-entry form with one control of each kind the key rules tell apart, in tab order.
class TF_TesteTeclas : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_TesteTeclas(const QString& nome = QStringLiteral("F_TesteTeclas"), QWidget* pai = nullptr)
        : FormularioBase(nome, QStringLiteral("CADASTRO"), pai)
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*> {
                 edit1 = new QLineEdit, memo = new QPlainTextEdit, combo = new TComboBox, numero = new QSpinBox,
                 botao = new QPushButton(QStringLiteral("OK")), edit2 = new QLineEdit })
            layout->addWidget(w);
        combo->addItems({ QStringLiteral("001 - UM"), QStringLiteral("002 - DOIS"), QStringLiteral("003 - TRES") });
        combo->setCurrentIndex(1);
    }
    // The configuration screen's rules instead of Enter_Como_Tab.
    bool navegacaoFormulario = false;
    bool semTab = false;

    QLineEdit* edit1;
    QPlainTextEdit* memo;
    TComboBox* combo;
    QSpinBox* numero;
    QPushButton* botao;
    QLineEdit* edit2;

protected:
    void teclasPadrao(int& tecla, Qt::KeyboardModifiers shift) override
    {
        if (navegacaoFormulario)
            Trata_Teclas_Navegacao_Formulario(this, tecla, shift, semTab);
        else
            FormularioBase::teclasPadrao(tecla, shift);
    }
};

class TF_OutroFormulario : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_OutroFormulario(QWidget* pai = nullptr)
        : FormularioBase(QStringLiteral("F_Outro"), QStringLiteral("CADASTRO"), pai)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        (new QVBoxLayout(this))->addWidget(new QLineEdit);
    }
};

namespace {

class Formularios : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        if (HasFatalFailure())
            return;
        form = std::make_unique<TF_TesteTeclas>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        form.reset();
        estadoInterface().bMouseSobreCombo = false;
        AmbienteTeste::TearDown();
    }

    // Puts the focus on the control, presses the key there and answers where the focus went.
    QWidget* tecla(QWidget* controle, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        controle->setFocus();
        QTest::keyClick(controle, Qt::Key(key), mods);
        return form->focusWidget();
    }

    void memoCom(const QString& texto, int linhaDoCursor)
    {
        form->memo->setPlainText(texto);
        QTextCursor c(form->memo->document()->findBlockByNumber(linhaDoCursor));
        form->memo->setTextCursor(c);
    }

    std::unique_ptr<TF_TesteTeclas> form;
};

TEST_F(Formularios, EnterESetasMovemEntreOsCampos)
{
    TF_TesteTeclas& f = *form;
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return), f.memo);
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Enter), f.memo);
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Down), f.memo);
    EXPECT_EQ(tecla(f.edit2, Qt::Key_Up), f.botao);
    EXPECT_EQ(tecla(f.numero, Qt::Key_Down), f.botao);
    EXPECT_EQ(f.numero->value(), 0) << "Down moved the focus instead of stepping the number";
    // Exactly Shift, Alt or Ctrl, Left and Right, a button, tag 10: the key is left alone.
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return, Qt::ShiftModifier), f.edit1);
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Down, Qt::ControlModifier), f.edit1);
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Right), f.edit1);
    EXPECT_EQ(tecla(f.botao, Qt::Key_Return), f.botao);
    definirTag(f.edit1, 10);
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return), f.edit1);
    definirTag(f.edit1, 0);
    estadoInterface().bSuprimeEnterComoTab = true;
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return), f.edit1);
}

TEST_F(Formularios, EnterNoMemoSoSaiDepoisDaUltimaLinha)
{
    TF_TesteTeclas& f = *form;
    // Three lines, caret on the second: Enter works inside the memo.
    memoCom(QStringLiteral("um\ndois\ntres"), 1);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Return), f.memo);
    EXPECT_EQ(f.memo->document()->blockCount(), 4);
    // On the empty line after the last one: next field.
    memoCom(QStringLiteral("um\ndois\ntres\n"), 3);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Return), f.combo);
    // A one-line memo always moves on; Up leaves only from the first line.
    memoCom(QStringLiteral("so uma"), 0);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Down), f.combo);
    memoCom(QStringLiteral("um\ndois"), 1);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Up), f.memo);
    memoCom(QStringLiteral("um\ndois"), 0);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Up), f.edit1);
}

TEST_F(Formularios, SetasNuncaMudamOItemDoComboFechado)
{
    TF_TesteTeclas& f = *form;
    EXPECT_EQ(tecla(f.combo, Qt::Key_Down), f.numero);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(tecla(f.combo, Qt::Key_Up), f.memo);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    // With the mouse over it Down stays in the combo, and still does not change the item.
    QEnterEvent sobre(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(f.combo, &sobre);
    EXPECT_TRUE(estadoInterface().bMouseSobreCombo);
    EXPECT_EQ(tecla(f.combo, Qt::Key_Down), f.combo);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    QEvent saiu(QEvent::Leave);
    QApplication::sendEvent(f.combo, &saiu);
    EXPECT_FALSE(estadoInterface().bMouseSobreCombo);
}

// The wheel over a combo or a number field the user did not click leaves its value alone (the page scrolls);
// once the field has the focus the wheel steps it.
TEST_F(Formularios, RodaDoMouseSoMudaOCampoComFoco)
{
    TF_TesteTeclas& f = *form;
    f.edit1->setFocus();
    const auto roda = [](QWidget* alvo) {
        QWheelEvent evento(QPointF(5, 5), alvo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(alvo, &evento);
    };
    roda(f.combo);
    roda(f.numero);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(f.numero->value(), 0);
    EXPECT_EQ(f.focusWidget(), f.edit1);
    f.numero->setFocus();
    roda(f.numero);
    EXPECT_NE(f.numero->value(), 0);
    f.combo->setFocus();
    roda(f.combo);
    EXPECT_NE(f.combo->currentIndex(), 1);
}

TEST_F(Formularios, ListasDeConsultasENavegacaoDoFormulario)
{
    // A look-up of list A: Enter_Como_Tab leaves it alone.
    TF_TesteTeclas consulta(QStringLiteral("F_Cons_Vendedor"));
    consulta.show();
    consulta.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
    consulta.edit1->setFocus();
    QTest::keyClick(consulta.edit1, Qt::Key_Return);
    EXPECT_EQ(consulta.focusWidget(), consulta.edit1);
    consulta.close();

    // F_CONS_VENNF is only in list B: Enter_Como_Tab moves, the configuration rules do not.
    TF_TesteTeclas vennf(QStringLiteral("F_Cons_VenNF"));
    vennf.show();
    vennf.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vennf));
    vennf.edit1->setFocus();
    QTest::keyClick(vennf.edit1, Qt::Key_Return);
    EXPECT_EQ(vennf.focusWidget(), vennf.memo);
    vennf.navegacaoFormulario = true;
    vennf.edit1->setFocus();
    QTest::keyClick(vennf.edit1, Qt::Key_Return);
    EXPECT_EQ(vennf.focusWidget(), vennf.edit1);
    vennf.close();

    // The configuration rules: combo boxes keep their keys; with the no-Tab flag only numeric edits and
    // memos move on, and Up never moves back.
    TF_TesteTeclas& f = *form;
    f.navegacaoFormulario = true;
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return), f.memo);
    EXPECT_EQ(tecla(f.combo, Qt::Key_Return), f.combo);
    f.semTab = true;
    EXPECT_EQ(tecla(f.edit1, Qt::Key_Return), f.edit1);
    EXPECT_EQ(tecla(f.numero, Qt::Key_Return), f.botao);
    EXPECT_EQ(tecla(f.edit2, Qt::Key_Up), f.edit2);
    // Without the one-line rule a one-line memo keeps Enter while the caret is on its line.
    memoCom(QStringLiteral("so uma"), 0);
    EXPECT_EQ(tecla(f.memo, Qt::Key_Down), f.memo);
}

TEST_F(Formularios, TeclasDeNavegacaoDaConsulta)
{
    QDialog consulta;
    auto* grade = new TGrade3D(&consulta);
    grade->setObjectName(QStringLiteral("DBGridConsultar"));
    QStandardItemModel linhas(0, 1);
    grade->setModel(&linhas);
    // An empty look-up gives every key back.
    EXPECT_EQ(Teclas_Navegacao_Consulta(QStringLiteral("CONS"), Qt::Key_Down, Qt::NoModifier, grade), Qt::Key_Down);
    for (int i = 0; i < 30; ++i)
        linhas.appendRow(new QStandardItem(QString::number(i)));
    grade->setCurrentIndex(linhas.index(0, 0));
    const auto navegar = [&](int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        return Teclas_Navegacao_Consulta(QStringLiteral("CONS"), tecla, mods, grade);
    };
    EXPECT_EQ(navegar(Qt::Key_Down), TeclaNeutra);
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_EQ(navegar(Qt::Key_End, Qt::ControlModifier), TeclaNeutra);
    EXPECT_EQ(grade->currentIndex().row(), 29);
    EXPECT_EQ(navegar(Qt::Key_Down), TeclaNeutra);
    EXPECT_EQ(grade->currentIndex().row(), 29);
    EXPECT_EQ(navegar(Qt::Key_Home, Qt::ControlModifier), TeclaNeutra);
    EXPECT_EQ(grade->currentIndex().row(), 0);
    EXPECT_EQ(navegar(Qt::Key_Up), TeclaNeutra);
    EXPECT_EQ(grade->currentIndex().row(), 0);
    // Ctrl+Down is not a row move; page keys go to the grid and come back unchanged.
    EXPECT_EQ(navegar(Qt::Key_Down, Qt::ControlModifier), Qt::Key_Down);
    EXPECT_EQ(navegar(Qt::Key_A), Qt::Key_A);
    consulta.resize(200, 120);
    consulta.show();
    EXPECT_EQ(navegar(Qt::Key_PageDown), Qt::Key_PageDown);
    EXPECT_GT(grade->currentIndex().row(), 0);
    // Enter, with any shift, chooses.
    EXPECT_EQ(navegar(Qt::Key_Return, Qt::ShiftModifier), TeclaNeutra);
    EXPECT_EQ(consulta.result(), QDialog::Accepted);
}

TEST_F(Formularios, AbreFormularioReusaAInstanciaAberta)
{
    QPointer<TF_OutroFormulario> referencia;
    ASSERT_TRUE(Abre_Formulario(referencia, 1, false));
    ASSERT_TRUE(referencia);
    TF_OutroFormulario* primeiro = referencia;
    EXPECT_TRUE(primeiro->isVisible());
    EXPECT_EQ(primeiro->y(), 0);
    EXPECT_EQ(primeiro->minimumSize(), primeiro->maximumSize()) << "single, non-resizable border";

    // Opened again (also through another, empty reference): the same instance, none created.
    QPointer<TF_OutroFormulario> outraReferencia;
    Abre_Formulario(referencia, 1, false);
    Abre_Formulario(outraReferencia, 1, false);
    EXPECT_EQ(referencia, primeiro);
    EXPECT_EQ(outraReferencia, primeiro);
    int instancias = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        instancias += qobject_cast<TF_OutroFormulario*>(w) ? 1 : 0;
    EXPECT_EQ(instancias, 1);
    EXPECT_TRUE(Verifica_Form_Aberto<TF_OutroFormulario>());
    EXPECT_TRUE(Verifica_Form_Aberto<FormularioBase>()) << "a descendant class counts";

    // A form that frees itself on close clears the reference; the next opening creates it anew.
    primeiro->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(referencia);
    EXPECT_FALSE(Verifica_Form_Aberto<TF_OutroFormulario>());
    Abre_Formulario(referencia, 1, false);
    EXPECT_TRUE(referencia);
    delete referencia;
}

TEST_F(Formularios, JanelasPeloTitulo)
{
    form->setWindowTitle(QStringLiteral("Cadastro de clientes (F_Cliente)"));
    EXPECT_TRUE(Existe_Janela(QStringLiteral("Cadastro de clientes (F_Cliente)")));
    EXPECT_FALSE(Existe_Janela(QStringLiteral("Cadastro de clientes")));
    EXPECT_TRUE(Ativar_Janela_Sistema(QStringLiteral("Cadastro de clientes (F_Cliente)")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Ativar_Janela_Sistema(QString()));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-201411272021")));
    sessao().sInstalacaoRemota = QStringLiteral("OK");
    EXPECT_FALSE(Ativar_Janela_Sistema(QString())) << "remote mode does nothing, not even the message";
}

TEST_F(Formularios, AparenciaAoAtivar)
{
    TF_TesteTeclas f;
    f.combo->setEditable(true);
    auto* lista = new QListWidget(&f);
    auto* botao = new QToolButton(&f);
    botao->setAutoRaise(true);
    definirTag(botao, -55);
    auto* intocado = new TComboBox(&f);
    intocado->setEditable(true);
    definirTag(intocado, 9999);
    f.layout()->addWidget(lista);
    f.layout()->addWidget(botao);
    f.layout()->addWidget(intocado);

    // No focused control yet: nothing is restyled.
    MudaCor_e_Padrao_Inicial_DosObjetos(&f, QStringLiteral("CADASTRO"));
    EXPECT_TRUE(f.combo->isEditable());

    f.edit1->setFocus();
    MudaCor_e_Padrao_Inicial_DosObjetos(&f, QStringLiteral("CADASTRO"));
    EXPECT_FALSE(f.combo->isEditable());
    EXPECT_TRUE(intocado->isEditable());
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(242, 248, 255));
    EXPECT_EQ(lista->palette().color(QPalette::Base), QColor(242, 248, 255));
    EXPECT_FALSE(botao->autoRaise());
    EXPECT_EQ(tagDe(botao), 0);

    // Another kind is reported, and the form is still coloured.
    estadoInterface().iCorPadraoFormulario = 0x00E0F0FE;
    mensagens().responder(RespOK);
    MudaCor_e_Padrao_Inicial_DosObjetos(&f, QStringLiteral("RELATORIO"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-08102015182751x")));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(254, 240, 224));

    // A form applies it by itself when it becomes active.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.combo->setEditable(true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTRY_VERIFY(!f.combo->isEditable());
}

// A form whose field reports its editing on leaving, and a member that says when the form's own part is gone.
class TF_CampoQueSai : public FormularioBase {
    Q_OBJECT
public:
    TF_CampoQueSai(bool& membrosVivos, int& saidasSemMembros)
        : FormularioBase(QStringLiteral("F_CampoQueSai"), QStringLiteral("CADASTRO"))
        , m_membro { membrosVivos }
    {
        campo = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(campo);
        connect(campo, &QLineEdit::editingFinished, this, [&membrosVivos, &saidasSemMembros] {
            if (!membrosVivos)
                ++saidasSemMembros;
        });
    }
    QLineEdit* campo = nullptr;

private:
    struct Membro {
        bool& vivo;
        ~Membro() { vivo = false; }
    } m_membro;
};

// A form destroyed while shown, with the focus in an edited field (its main window closing under it): the field's
// leaving runs none of the form's handlers once the form's own members are gone.
TEST_F(AmbienteTeste, FormularioDestruidoAbertoNaoRodaOsTratadoresDosCampos)
{
    bool membrosVivos = true;
    int saidasSemMembros = 0;
    auto form = std::make_unique<TF_CampoQueSai>(membrosVivos, saidasSemMembros);
    ASSERT_TRUE(mostrarAtiva(*form));
    form->campo->setFocus();
    QTest::keyClicks(form->campo, QStringLiteral("12"));
    ASSERT_EQ(QApplication::focusWidget(), form->campo);
    form.reset();
    EXPECT_FALSE(membrosVivos);
    EXPECT_EQ(saidasSemMembros, 0) << "editingFinished reached the form after its members were destroyed";
}

class FormulariosBanco : public BancoTeste { };

TEST_F(FormulariosBanco, FalhaDeAparenciaAvisadaUmaVezPorDia)
{
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    mensagens().responder(RespOK);
    Avisa_Erro_MudaCor_e_Padrao(QStringLiteral("detalhe"));
    Avisa_Erro_MudaCor_e_Padrao(QStringLiteral("detalhe"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ERRO NA APARÊNCIA DA TELA"));
    EXPECT_FALSE(mensagens().registros()[0].texto.contains(QStringLiteral("MudaCor"))) << "no routine in the box";
    EXPECT_TRUE(mensagens().registros()[0].texto.contains(QStringLiteral("|detalhe|")));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = "
                                                "'GERAL-ULTIMA_DATA_ERRO_MUDA_COR_E_PADRAO_INICIAL_DOS_OBJETOS'"))
                  .toString(),
        QStringLiteral("05/03/2024"));
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    mensagens().responder(RespOK);
    Avisa_Erro_MudaCor_e_Padrao(QStringLiteral("detalhe"));
    EXPECT_EQ(mensagens().registros().size(), 2);
}

} // namespace
} // namespace pellurix

#include "FormularioTest.moc"
