/*
 * Shows and edits the tax fields of the item held in m_nota.editor. carregar() copies the record
 * into the widgets and salvar() copies them back, so a rule that changes the record has to be
 * followed by a refresh of the field concerned, or the next salvar() overwrites its result. Most
 * fields start disabled, and liberar() asks the entry rules before it enables a group. The ICMS
 * calculator works on m_nota.paineis and reaches the item when its OK is pressed.
 */
#include "nfe/entry/forms/EditorTributosItemNF.h"

#include "nfe/entry/ItensNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/texto/Utf8.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfe;

namespace {

// Two decimals with a decimal comma, so 7.5 is shown as "7,50".
QString textoEditorTributosItemNF(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

EditorTributosItemNF::EditorTributosItemNF(NotaEntrada& nota, QWidget* pai)
    : QWidget(pai)
    , m_nota(nota)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* mais = new QPushButton(QStringLiteral("Mais Campos"), this);
    mais->setObjectName(QStringLiteral("btnExibeDetalhes"));
    mais->setToolTip(t("Exibir e alterar os detalhes fiscais do item"));
    connect(mais, &QPushButton::clicked, this, [this] { cobrir(false); });
    // The cover and the field panel share one vertical layout, and cobrir() shows one while it
    // hides the other.
    m_cobertura = new QFrame(this);
    m_cobertura->setObjectName(QStringLiteral("pnDetalhes"));
    auto* cobertura = new QHBoxLayout(m_cobertura);
    cobertura->addWidget(mais);
    layout->addWidget(m_cobertura);

    // The panel and its form layout must exist before the first campo() call, which takes the
    // layout from m_detalhes and appends a row to it. The order of the calls below is therefore
    // the order on screen.
    m_detalhes = new QWidget(this);
    m_detalhes->setObjectName(QStringLiteral("pnCamposTributos"));
    auto* form = new QFormLayout(m_detalhes);
    form->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_detalhes);
    m_cst = campo("C_CST_Item", QStringLiteral("CST:"));
    m_csosn = campo("edtCSOSN", QStringLiteral("CSOSN:"));
    m_origem = new QComboBox(m_detalhes);
    m_origem->setObjectName(QStringLiteral("cbOrigem"));
    // The entries run from 0 to 8, so an entry's index equals its digit.
    for (int i = 0; i <= 8; ++i)
        m_origem->addItem(QString::number(i));
    form->addRow(QStringLiteral("Origem:"), m_origem);
    // activated comes from the user's choice and not from setCurrentIndex(), so carregar() can
    // select the origin without running this rule. The CST is shown again because the origin digit
    // is part of it.
    connect(m_origem, &QComboBox::activated, this, [this] {
        Altera_Origem(m_nota, m_origem->currentText());
        m_cst->setText(m_nota.editor.cst);
    });
    m_aliquotaICMS = campo("C_Aliquota_ICMS_Item", t("% ICMS:"), true);
    m_reducao = campo("C_ReducaoBC_Percent_ou_Vr", t("% Redução BC:"), true);
    m_fcp = campo("C_Aliq_FCP", QStringLiteral("% FCP:"), true);
    m_cstIPI = campo("CB_CST_IPI_Item", QStringLiteral("CST IPI:"));
    m_aliquotaIPI = campo("C_Aliquota_IPI_Item", QStringLiteral("% IPI:"), true);
    m_cstPisCofins = campo("C_CST_PisCofins", QStringLiteral("CST Pis/Cofins:"));
    m_tabelaPisCofins = new QPushButton(QStringLiteral("..."), m_detalhes);
    m_tabelaPisCofins->setObjectName(QStringLiteral("Img_ConsultaCST_PisCofins"));
    m_tabelaPisCofins->setToolTip(QStringLiteral("Tabela CST do PIS / COFINS"));
    connect(m_tabelaPisCofins, &QPushButton::clicked, this, &EditorTributosItemNF::escolherCstPisCofins);
    static_cast<QFormLayout*>(m_detalhes->layout())->addRow(QString(), m_tabelaPisCofins);
    m_pis = campo("C_Aliquota_Pis", QStringLiteral("% PIS:"), true);
    m_cofins = campo("C_Aliquota_Cofins", QStringLiteral("% COFINS:"), true);
    m_ncm = campo("C_NCM", QStringLiteral("NCM:"));
    m_codigoBarra = campo("C_Codigo_Barra", t("Cód. Barras:"));
    m_beneficio = campo("edCodBenefFiscal", t("Benef. Fiscal:"));
    m_beneficio->setMaxLength(20);

    // The buttons that unlock one group at a time.
    auto* botoes = new QHBoxLayout;
    // Inside this lambda textoEditorTributosItemNF is the button's caption and hides the
    // formatting function of the same name.
    const auto botao = [this, botoes](const char* nome, const QString& textoEditorTributosItemNF, std::function<void()> acao) {
        auto* b = new QPushButton(textoEditorTributosItemNF, m_detalhes);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, std::move(acao));
        botoes->addWidget(b);
    };
    botao(
        "BtnAlterarAliqRedBC", QStringLiteral("Red. BC"), [this] { liberar(EditorTributo::ReducaoBC, { m_reducao }); });
    botao("BtnAlterarPIS_COFINS", QStringLiteral("Pis/Cofins"), [this] {
        liberar(EditorTributo::PisCofins, { m_cstPisCofins, m_tabelaPisCofins, m_pis, m_cofins });
    });
    botao("BtnAlterarIPI", QStringLiteral("IPI"), [this] { liberar(EditorTributo::IPI, { m_cstIPI, m_aliquotaIPI }); });
    botao("btnAlterarFCP", QStringLiteral("FCP"), [this] { liberar(EditorTributo::FCP, { m_fcp }); });
    botao("btnAlterarCodBarras", t("Cód. Barras"), [this] { liberar(EditorTributo::CodigoBarras, { m_codigoBarra }); });
    botao("btnHabilitaCodBen", t("Benefício"), [this] { liberar(EditorTributo::BeneficioFiscal, { m_beneficio }); });
    botao("SpeedButton7", QStringLiteral("Origem"), [this] { liberar(EditorTributo::Origem, { m_origem }); });
    // The calculator opens only with a product code in the editor, since its result goes to that
    // item.
    botao("btnCalcAliqICMS", QStringLiteral("Calc. ICMS"), [this] {
        if (m_nota.editor.codigo.trimmed().isEmpty())
            return;
        m_calculadora->show();
        m_calcBase->setFocus();
    });
    form->addRow(botoes);

    // "Descobrindo Alíquota ICMS": the rate from a base and a tax amount.
    m_calculadora = new QFrame(this);
    m_calculadora->setObjectName(QStringLiteral("pnCalcAliqICMS"));
    auto* calc = new QFormLayout(m_calculadora);
    m_calcBase = new QLineEdit(m_calculadora);
    m_calcBase->setObjectName(QStringLiteral("edCalcAlqICMS_BC"));
    m_calcValor = new QLineEdit(m_calculadora);
    m_calcValor->setObjectName(QStringLiteral("edCalcAlqICMS_VALOR"));
    m_calcAliquota = new QLabel(m_calculadora);
    m_calcAliquota->setObjectName(QStringLiteral("edCalcAlqICMS_ALIQ"));
    calc->addRow(t("Base de Cálculo do ICMS:"), m_calcBase);
    calc->addRow(QStringLiteral("Valor do ICMS:"), m_calcValor);
    calc->addRow(QStringLiteral("Alíquota Sugerida:"), m_calcAliquota);
    // Both inputs are parsed at each change and kept in m_nota.paineis, because
    // Confirma_Calculadora_ICMS() receives just the NF and not these fields. The label shows the
    // suggestion while the item's own rate stays as it was.
    const auto calcula = [this] {
        m_nota.paineis.calculadoraBase = StrToFloatLocal(m_calcBase->text());
        m_nota.paineis.calculadoraValor = StrToFloatLocal(m_calcValor->text());
        m_calcAliquota->setText(
            textoEditorTributosItemNF(Calcula_Aliquota_ICMS(m_nota.paineis.calculadoraBase, m_nota.paineis.calculadoraValor)));
    };
    connect(m_calcBase, &QLineEdit::textChanged, this, calcula);
    connect(m_calcValor, &QLineEdit::textChanged, this, calcula);
    auto* ok = new QPushButton(QStringLiteral("&OK"), m_calculadora);
    ok->setObjectName(QStringLiteral("btnCalcAliqICMS_OK"));
    // The confirmed rate is copied from the record to its field at once. Otherwise the field would
    // keep the old text and the next salvar() would write that back over the new rate.
    connect(ok, &QPushButton::clicked, this, [this] {
        Confirma_Calculadora_ICMS(m_nota);
        m_aliquotaICMS->setText(m_nota.editor.aliquotaICMS);
        m_calculadora->hide();
    });
    auto* cancela = new QPushButton(QStringLiteral("Cance&lar"), m_calculadora);
    cancela->setObjectName(QStringLiteral("btnCalcAliqICMS_CANCEL"));
    // Cancelling just hides the panel: the item's rate is untouched, and the typed base and value
    // stay in their fields.
    connect(cancela, &QPushButton::clicked, m_calculadora, &QWidget::hide);
    calc->addRow(ok, cancela);
    layout->addWidget(m_calculadora);
    m_calculadora->hide();

    // The checks of leaving a field: FCP and IPI rates above 100 or no number become 0,00; an NCM must have
    // 8 digits (the focus stays until it has).
    for (QLineEdit* aliquota : { m_fcp, m_aliquotaIPI })
        connect(aliquota, &QLineEdit::editingFinished, this,
            [aliquota] { aliquota->setText(Normaliza_Aliquota_Percentual(aliquota->text())); });
    connect(m_ncm, &QLineEdit::editingFinished, this, [this] {
        if (!Valida_NCM_Digitado(m_ncm->text().trimmed())) {
            m_ncm->setFocus();
            m_ncm->selectAll();
        }
    });
    // CST, CSOSN and NCM are not in this list and stay open from the start. The ICMS rate is in
    // it, yet no button above unlocks it: its text comes from the record or from the calculator.
    for (QWidget* w : std::initializer_list<QWidget*> { m_origem, m_aliquotaICMS, m_reducao, m_fcp, m_cstIPI,
             m_aliquotaIPI, m_cstPisCofins, m_tabelaPisCofins, m_pis, m_cofins, m_codigoBarra, m_beneficio })
        w->setEnabled(false);
    cobrir(true);
}

// Creates a field, names it and appends it as a row of the details form. With `percentual` the
// field filters what is typed; without it the text is taken as it comes.
QLineEdit* EditorTributosItemNF::campo(const char* nome, const QString& rotulo, bool percentual)
{
    // A rate is typed as the cash screens take amounts: a point is the decimal comma ("12.5" is 12,5 %).
    auto* edit = percentual ? new TEditRegras(m_detalhes) : new QLineEdit(m_detalhes);
    // The conditional above gives a plain QLineEdit pointer, so the cast is needed to reach
    // definirFiltro(). It is valid only under this same test, which decided the type created.
    if (percentual)
        static_cast<TEditRegras*>(edit)->definirFiltro(&Ponto_Como_Virgula);
    edit->setObjectName(QString::fromLatin1(nome));
    static_cast<QFormLayout*>(m_detalhes->layout())->addRow(rotulo, edit);
    return edit;
}

// Returns false for each key it does not take, which leaves the key to the caller. Enter is taken
// when the focus is in the unlocked PIS/COFINS CST and its trimmed text is not a listed code; an
// empty field counts as not listed if the list has no empty entry.
bool EditorTributosItemNF::tecla(const QKeyEvent* evento)
{
    // Enter in the PIS/COFINS CST that is none of the table's codes opens the table.
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (!enter || window()->focusWidget() != m_cstPisCofins || !m_cstPisCofins->isEnabled()
        || Codigos_CST_PisCofins().contains(m_cstPisCofins->text().trimmed()))
        return false;
    escolherCstPisCofins();
    return true;
}

// Reached from the "..." button and from tecla(). The result goes to the field and to the editor
// record together, so both agree without waiting for salvar().
void EditorTributosItemNF::escolherCstPisCofins()
{
    if (!m_cstPisCofins->isEnabled())
        return;
    QString cst;
    Escolhe_CST_PisCofins(m_cstPisCofins->text().trimmed(), cst, PosicaoCSTPisCofins::NenhumaOuIsenta);
    m_cstPisCofins->setText(cst);
    m_nota.editor.cstPisCofins = cst;
    m_cstPisCofins->setFocus();
}

// Asks the entry rules whether a tax group may be edited and enables its widgets only on the
// answer Liberar. The first widget of the list takes the focus, so the order in which a caller
// lists them matters: for PIS/COFINS it is the CST.
void EditorTributosItemNF::liberar(EditorTributo editor, std::initializer_list<QWidget*> campos)
{
    // The rule is handed the record, so what was typed up to now has to be there before it
    // decides.
    salvar();
    if (Libera_Editor_Tributo(m_nota, editor) != AcaoEditor::Liberar)
        return;
    for (QWidget* w : campos)
        w->setEnabled(true);
    // Dereferencing begin() of an empty list would be undefined, hence the size test.
    if (campos.size() > 0)
        (*campos.begin())->setFocus();
}

// `cobrir` true shows the cover and hides the fields; false does the reverse. The values are not
// touched either way.
void EditorTributosItemNF::cobrir(bool cobrir)
{
    m_cobertura->setVisible(cobrir);
    m_detalhes->setVisible(!cobrir);
}

// Setting texts and the index from code emits neither editingFinished nor activated, so loading an
// item runs none of the field checks or the origin rule.
void EditorTributosItemNF::carregar()
{
    const EditorItemNF& e = m_nota.editor;
    m_cst->setText(e.cst);
    m_csosn->setText(e.csosn);
    // Only the first character of the origin is matched. A text that is not in the list gives -1,
    // which max() turns into index 0, so an empty origin is shown as "0" and a following salvar()
    // stores "0".
    m_origem->setCurrentIndex(std::max(0, m_origem->findText(e.origem.left(1))));
    m_aliquotaICMS->setText(e.aliquotaICMS);
    m_reducao->setText(textoEditorTributosItemNF(e.reducao));
    m_fcp->setText(textoEditorTributosItemNF(e.aliquotaFCP));
    m_cstIPI->setText(e.cstIPI);
    m_aliquotaIPI->setText(textoEditorTributosItemNF(e.aliquotaIPI));
    m_cstPisCofins->setText(e.cstPisCofins);
    m_pis->setText(textoEditorTributosItemNF(e.aliqPis));
    m_cofins->setText(textoEditorTributosItemNF(e.aliqCofins));
    m_ncm->setText(e.ncm);
    m_codigoBarra->setText(e.codigoBarra);
    m_beneficio->setText(e.beneficio);
}

// Overwrites the editor's tax data with the widgets' content, locked fields included. Call it only
// after carregar() has shown the current item, or the texts of the previous one land in this one.
void EditorTributosItemNF::salvar()
{
    EditorItemNF& e = m_nota.editor;
    e.cst = m_cst->text().trimmed();
    e.csosn = m_csosn->text().trimmed();
    e.origem = m_origem->currentText();
    e.aliquotaICMS = m_aliquotaICMS->text().trimmed();
    e.reducao = StrToFloatLocal(m_reducao->text());
    e.aliquotaFCP = StrToFloatLocal(m_fcp->text());
    // A blank IPI CST is stored as "XX", and carregar() then shows that "XX" in the field.
    e.cstIPI = m_cstIPI->text().trimmed().isEmpty() ? QStringLiteral("XX") : m_cstIPI->text().trimmed();
    e.aliquotaIPI = StrToFloatLocal(m_aliquotaIPI->text());
    e.cstPisCofins = m_cstPisCofins->text().trimmed();
    e.aliqPis = StrToFloatLocal(m_pis->text());
    e.aliqCofins = StrToFloatLocal(m_cofins->text());
    e.ncm = m_ncm->text().trimmed();
    e.codigoBarra = m_codigoBarra->text().trimmed();
    e.beneficio = m_beneficio->text().trimmed();
}

} // namespace pellurix
