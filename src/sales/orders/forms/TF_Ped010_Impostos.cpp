// The item tax panel of the order screen (Ctrl+I): the NFC-e tax fields of the line being typed, filled
// from the registers when the product is resolved, changed by hand or through the four look-ups, and
// copied into the row when it is written. Hidden, and never read, while NFC-e issuing is off.
#include "registry/people_fiscal_finance/CadastroCFOP.h"
#include "sales/orders/ImpostosItem.h"
#include "sales/orders/forms/PainelStatusNFCe.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/consultas/Consultas.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/dialogos/TF_SituacaoTributaria.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

namespace {

// Three digits once blanks are removed, an origin 0, 1 or 2 and a listed situation: kept without asking.
bool cstValido(const QString& cst)
{
    // The length is tested first, so at(0) is never reached on an empty text. "0 60" becomes
    // "060", which splits into origin 0 and situation 60; "360" fails on its origin.
    const QString c = QString(cst).remove(QLatin1Char(' '));
    return c.size() == 3 && QStringLiteral("012").contains(c.at(0)) && Situacao_ICMS_Valida(c.mid(1));
}

QString textoTaxa(const Decimal& taxa)
{
    return textoCurto(taxa);
}

// An empty or unreadable rate gives a default Decimal, so a typing mistake raises no error here.
Decimal taxaDigitada(const QLineEdit* campo)
{
    return lerNumero(campo->text().trimmed()).value_or(Decimal());
}

// A maximo of zero or less leaves Qt's own length limit in place. With habilitado false the user
// can't type in the field, but the program can still fill and read it.
QLineEdit* campoImposto(QWidget* pai, const char* nome, int maximo, bool habilitado = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setEnabled(habilitado);
    return e;
}

QPushButton* botaoConsulta(QWidget* pai, const char* nome)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    // The button never takes the focus, so a click on it leaves the focus in the field being
    // edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMaximumWidth(28);
    return b;
}

} // namespace

// Creates the panel's widgets and the button that toggles it, and returns only the panel. The
// other tax routines use these pointers unchecked, so this must run before them. The panel starts
// hidden, matching the initial false of bImpostosVisiveis.
QWidget* TF_Ped010_Dados_Entra::criaPainelImpostos(QWidget* pai)
{
    Grupo_Impostos = new QGroupBox(QStringLiteral("Impostos do ítem (Ctrl+I)"), pai);
    Grupo_Impostos->setObjectName(QStringLiteral("Grupo_Impostos"));
    auto* g = new QGridLayout(Grupo_Impostos);
    g->setContentsMargins(4, 2, 4, 2);

    cb_CRT = new QComboBox(Grupo_Impostos);
    cb_CRT->setObjectName(QStringLiteral("cb_CRT"));
    cb_CRT->addItems({ QStringLiteral("1 - Simples Nacional"),
        QStringLiteral("2 - Simples Nacional - excesso de sublimite da receita bruta"),
        QStringLiteral("3 - Regime Normal") });
    // The user can't change the regime; preparaPainelImpostos sets it from the configuration.
    cb_CRT->setEnabled(false);
    connect(cb_CRT, &QComboBox::currentTextChanged, cb_CRT, &QComboBox::setToolTip);
    C_CST_Item = campoImposto(Grupo_Impostos, "C_CST_Item", 3);
    // The mask admits digits only and shows open positions as underscores. Code that reads the
    // field strips blanks from it.
    C_CST_Item->setInputMask(QStringLiteral("999;_"));
    CB_CSOSN_Item = new QComboBox(Grupo_Impostos);
    CB_CSOSN_Item->setObjectName(QStringLiteral("CB_CSOSN_Item"));
    CB_CSOSN_Item->addItems(Itens_CSOSN());
    CB_CSOSN_Item->setMinimumContentsLength(20);
    // The box keeps to the width of about 20 characters instead of growing to its longest entry,
    // which would stretch the grid.
    CB_CSOSN_Item->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    C_CFOP_Item = campoImposto(Grupo_Impostos, "C_CFOP_Item", 5);
    C_Aliquota_ICMS_Item = campoImposto(Grupo_Impostos, "C_Aliquota_ICMS_Item", 8);
    C_ReducaoBC_Percent_ou_Vr = campoImposto(Grupo_Impostos, "C_ReducaoBC_Percent_ou_Vr", 12, false);
    C_CST_PisCofins = campoImposto(Grupo_Impostos, "C_CST_PisCofins", 3, false);
    C_Aliquota_Pis = campoImposto(Grupo_Impostos, "C_Aliquota_Pis", 8, false);
    C_Aliquota_Cofins = campoImposto(Grupo_Impostos, "C_Aliquota_Cofins", 8, false);
    C_NCM = campoImposto(Grupo_Impostos, "C_NCM", 10);
    C_Codigo_Barra = campoImposto(Grupo_Impostos, "C_Codigo_Barra", 14);

    auto* btnCst = botaoConsulta(Grupo_Impostos, "Btn_ConsultaCST");
    auto* btnCfop = botaoConsulta(Grupo_Impostos, "Btn_ConsultaCFOP");
    auto* btnPisCofins = botaoConsulta(Grupo_Impostos, "Btn_ConsultaCST_PisCofins");
    auto* btnNcm = botaoConsulta(Grupo_Impostos, "Btn_ConsultaNCM");
    connect(btnCst, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::Btn_ConsultaCSTClick);
    connect(btnCfop, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::Btn_ConsultaCFOPClick);
    connect(btnPisCofins, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::Btn_ConsultaCST_PisCofinsClick);
    connect(btnNcm, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::Btn_ConsultaNCMClick);
    // The label must stay first, because the layout below places element 0 as the label. The whole
    // list is enabled and disabled together with the CST field.
    m_rotulosCst = { new QLabel(QStringLiteral("CST ICMS"), Grupo_Impostos), btnCst };

    // Row 0: regime, CST, CSOSN; row 1: CFOP, ICMS, reduction, PIS/COFINS; row 2: NCM, barcode.
    g->addWidget(new QLabel(QStringLiteral("Regime (CRT)"), Grupo_Impostos), 0, 0);
    g->addWidget(cb_CRT, 0, 1, 1, 3);
    g->addWidget(m_rotulosCst[0], 0, 4);
    g->addWidget(C_CST_Item, 0, 5);
    g->addWidget(btnCst, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("CSOSN"), Grupo_Impostos), 0, 7);
    g->addWidget(CB_CSOSN_Item, 0, 8, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("CFOP"), Grupo_Impostos), 1, 0);
    g->addWidget(C_CFOP_Item, 1, 1);
    g->addWidget(btnCfop, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% ICMS"), Grupo_Impostos), 1, 3);
    g->addWidget(C_Aliquota_ICMS_Item, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Red. BC"), Grupo_Impostos), 1, 5);
    g->addWidget(C_ReducaoBC_Percent_ou_Vr, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("CST PIS/COFINS"), Grupo_Impostos), 1, 7);
    g->addWidget(C_CST_PisCofins, 1, 8);
    g->addWidget(btnPisCofins, 1, 9);
    g->addWidget(new QLabel(QStringLiteral("% PIS"), Grupo_Impostos), 2, 7);
    g->addWidget(C_Aliquota_Pis, 2, 8);
    g->addWidget(new QLabel(QStringLiteral("% COFINS"), Grupo_Impostos), 2, 9);
    g->addWidget(C_Aliquota_Cofins, 2, 10);
    g->addWidget(new QLabel(QStringLiteral("NCM"), Grupo_Impostos), 2, 0);
    g->addWidget(C_NCM, 2, 1);
    g->addWidget(btnNcm, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cód. Barras SEFAZ"), Grupo_Impostos), 2, 3);
    g->addWidget(C_Codigo_Barra, 2, 4, 1, 3);
    Grupo_Impostos->hide();

    Btn_Mostrar_Ocultar_Impostos = new QPushButton(QStringLiteral("Impostos Ctrl+I"), pai);
    Btn_Mostrar_Ocultar_Impostos->setObjectName(QStringLiteral("Btn_Mostrar_Ocultar_Impostos"));
    Btn_Mostrar_Ocultar_Impostos->setFocusPolicy(Qt::NoFocus);
    Btn_Mostrar_Ocultar_Impostos->setCheckable(true);
    connect(Btn_Mostrar_Ocultar_Impostos, &QPushButton::clicked, this,
        &TF_Ped010_Dados_Entra::Btn_Mostrar_Ocultar_ImpostosClick);
    return Grupo_Impostos;
}

// The regime comes from the configuration; it decides whether the CST or the CSOSN is typed.
void TF_Ped010_Dados_Entra::preparaPainelImpostos()
{
    const ConfigEntradaItens& c = m_itens.config();
    Btn_Mostrar_Ocultar_Impostos->setVisible(c.nfceHabilitada);
    if (!c.nfceHabilitada) {
        Grupo_Impostos->hide();
        bImpostosVisiveis = false;
    }
    // Blank or non-numeric text converts to 0, which is out of range and leaves the current
    // selection alone. A "3" selects index 2, "3 - Regime Normal".
    const int crt = c.crt.trimmed().toInt();
    if (crt >= 1 && crt <= 3)
        cb_CRT->setCurrentIndex(crt - 1);
    // Only regime 1 uses the CSOSN. Regimes 2 and 3 both type a CST, so the test looks at the
    // leading digit and not at the words "Simples Nacional", which entry 2 contains as well.
    const bool simples = cb_CRT->currentText().startsWith(QLatin1Char('1'));
    for (QWidget* w : m_rotulosCst)
        w->setEnabled(!simples);
    C_CST_Item->setEnabled(!simples);
    // The code that the regime doesn't use is emptied, so that a leftover value isn't read into
    // the line by lerTributos. Index -1 means no CSOSN selected.
    if (simples)
        C_CST_Item->clear();
    CB_CSOSN_Item->setEnabled(simples);
    if (!simples)
        CB_CSOSN_Item->setCurrentIndex(-1);
}

// Copies the taxes of the current line from the document to the fields, whether or not the panel
// is open. It is the counterpart of lerTributos; a tax field added to one has to be added to the
// other, or its value is lost between screen and line.
void TF_Ped010_Dados_Entra::mostraTributos()
{
    if (!m_itens.config().nfceHabilitada)
        return;
    const TributosItem& t = m_doc.linha.tributos;
    C_CST_Item->setText(t.SITUACAO_TRIB.trimmed());
    CB_CSOSN_Item->setCurrentIndex(Indice_CSOSN(t.CSOSN));
    C_CFOP_Item->setText(t.CFOP_ITENS);
    C_Aliquota_ICMS_Item->setText(textoTaxa(t.ALIQUOTA_ICMS));
    C_ReducaoBC_Percent_ou_Vr->setText(textoTaxa(t.REDUCAO_BASE_CALC_ICMS));
    C_CST_PisCofins->setText(t.CST_PIS_COFINS);
    C_Aliquota_Pis->setText(textoTaxa(t.ALIQ_PIS));
    C_Aliquota_Cofins->setText(textoTaxa(t.ALIQ_COFINS));
    C_NCM->setText(t.NCM);
    C_Codigo_Barra->setText(t.CODIGO_BARRA);
}

// Writes the fields back to the current line, replacing all ten values, including those of
// disabled fields. It depends on the fields having been filled for this same line; otherwise the
// taxes of an earlier product would be stored in it.
void TF_Ped010_Dados_Entra::lerTributos()
{
    if (!m_itens.config().nfceHabilitada)
        return;
    TributosItem& t = m_doc.linha.tributos;
    t.SITUACAO_TRIB = QString(C_CST_Item->text()).remove(QLatin1Char(' '));
    // Only the code is stored: an entry beginning with "102" gives "102". No selection gives an
    // empty text.
    t.CSOSN = CB_CSOSN_Item->currentIndex() >= 0 ? CB_CSOSN_Item->currentText().left(3) : QString();
    t.CFOP_ITENS = C_CFOP_Item->text().trimmed();
    t.ALIQUOTA_ICMS = taxaDigitada(C_Aliquota_ICMS_Item);
    t.REDUCAO_BASE_CALC_ICMS = taxaDigitada(C_ReducaoBC_Percent_ou_Vr);
    t.CST_PIS_COFINS = C_CST_PisCofins->text().trimmed();
    t.ALIQ_PIS = taxaDigitada(C_Aliquota_Pis);
    t.ALIQ_COFINS = taxaDigitada(C_Aliquota_Cofins);
    t.NCM = C_NCM->text().trimmed();
    t.CODIGO_BARRA = C_Codigo_Barra->text().trimmed();
}

// Serves as a toggle, deciding by what is visible and not by the button's state, since Qt has
// already flipped a checkable button when clicked arrives.
void TF_Ped010_Dados_Entra::Btn_Mostrar_Ocultar_ImpostosClick()
{
    if (!m_itens.config().nfceHabilitada) {
        // Undoes the check mark that the click itself has just set.
        Btn_Mostrar_Ocultar_Impostos->setChecked(false);
        return;
    }
    // The quick search gives way to the panel and comes back when the panel is hidden.
    if (pnConsulta->isVisible()) {
        Atualiza_Consulta_Produtos(false);
        // Remembered across two calls: set when the panel opens over the search, and used up when
        // the panel is hidden.
        m_consultaAntesDosImpostos = true;
    }
    if (Grupo_Impostos->isVisible()) {
        Grupo_Impostos->hide();
        bImpostosVisiveis = false;
        // Brings an open recovery panel back to the front of its sibling widgets.
        if (pnRecuperar->isVisible())
            pnRecuperar->raise();
        if (m_consultaAntesDosImpostos) {
            m_consultaAntesDosImpostos = false;
            // The code field gets the focus before the search reopens, because the search works on
            // what is typed there.
            focar(C_CodigoItem);
            Atualiza_Consulta_Produtos(true);
        }
    } else {
        Grupo_Impostos->show();
        bImpostosVisiveis = true;
        // The status group may not exist, so both pointers are tested before its contingency
        // information is hidden.
        if (GroupBox8 && GroupBox8->grpInfoContingencia)
            GroupBox8->grpInfoContingencia->hide();
        Grupo_Impostos->raise();
    }
    // Brings the button in line with the panel, whichever way the routine was called.
    Btn_Mostrar_Ocultar_Impostos->setChecked(bImpostosVisiveis);
}

// Returns true only for the two keys it uses itself; false leaves the key to the caller. While the
// panel is hidden it takes none, so Tab and Enter keep their usual meaning.
bool TF_Ped010_Dados_Entra::teclasImpostos(QKeyEvent* e)
{
    if (!Grupo_Impostos->isVisible())
        return false;
    QWidget* foco = focusWidget();
    // Enter in the barcode sent to the tax authority goes back to the unit price, which writes the line.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && foco == C_Codigo_Barra) {
        focar(C_Valor_Unitario_Item);
        return true;
    }
    // Leaving the unit price with the panel open leads into the panel's first tax field.
    if (e->key() == Qt::Key_Tab && !e->modifiers().testFlag(Qt::ShiftModifier) && foco == C_Valor_Unitario_Item) {
        // Goes to whichever of the two fields the regime left enabled in preparaPainelImpostos,
        // since a disabled one can't take the focus.
        focar(CB_CSOSN_Item->isEnabled() ? static_cast<QWidget*>(CB_CSOSN_Item) : C_CST_Item);
        return true;
    }
    return false;
}

void TF_Ped010_Dados_Entra::Btn_ConsultaCSTClick()
{
    // A valid CST stays; otherwise the origin and the situation are chosen, and cancelling either empties it.
    QString cst = QString(C_CST_Item->text()).remove(QLatin1Char(' '));
    if (!cstValido(cst)) {
        QString origem;
        QString situacao;
        Escolhe_Origem_Mercadoria(origem);
        // The situation is asked only once an origin was chosen. Origin "0" and situation "60"
        // join to "060"; if either is empty, the whole code is.
        if (!origem.isEmpty())
            Escolhe_CST_ICMS(situacao);
        cst = origem.isEmpty() || situacao.isEmpty() ? QString() : origem + situacao;
    }
    C_CST_Item->setText(cst);
    focar(C_CST_Item);
}

// Any answer other than a cancel overwrites the field; a cancel keeps what was there. The focus
// returns to the field in both cases.
void TF_Ped010_Dados_Entra::Btn_ConsultaCFOPClick()
{
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { campo } });
    if (r.resultado != ResultadoCancelar)
        C_CFOP_Item->setText(
            Codigo_CFOP_Armazenado(r.campos.value(campo).toString()).replace(QLatin1Char('.'), QLatin1Char(',')));
    focar(C_CFOP_Item);
}

// Moves no focus, unlike the other look-ups: the field is created disabled, and a disabled field
// can't take it.
void TF_Ped010_Dados_Entra::Btn_ConsultaCST_PisCofinsClick()
{
    QString cst;
    Escolhe_CST_PisCofins(C_CST_PisCofins->text().trimmed(), cst);
    C_CST_PisCofins->setText(cst);
}

void TF_Ped010_Dados_Entra::Btn_ConsultaNCMClick()
{
    const QString campo = QStringLiteral("TabNCM_CodigosCOD_NCM");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NCM"), {}, { campo } });
    if (r.resultado == ResultadoOK) {
        const QString ncm = r.campos.value(campo).toString().trimmed();
        // The look-up accepts exactly eight characters, such as "22030000"; otherwise a message
        // appears and the earlier code stays. The field itself takes up to ten, and typed text
        // doesn't pass this test.
        if (ncm.size() == 8)
            C_NCM->setText(ncm);
        else
            ExibeMsg(QStringLiteral("ERRO: NCM tem que possuir 8 Digitos"), QStringLiteral("NCM"), MsgErro);
    }
    // Accepted, refused or cancelled, the focus moves on to the barcode, where Enter leads back to
    // the unit price through teclasImpostos.
    focar(C_Codigo_Barra);
}

} // namespace pellurix
