/*
 * Asks which branch issues an order's NFC-e and hands the answer back as an optional number.
 * registrarTelasNFCe places a lambda among the consultation's fiscal actions; each call builds a
 * dialog, gives it the order number and runs it modally. showEvent writes that number into the
 * heading, so it must be set before exec. The button and Enter both end in confirmar, which reads
 * the branch from the combo's text, while Esc rejects and becomes nullopt.
 */
#include "nfce/forms/TfrmFilialNFCe.h"

#include "nfce/InstalacaoNFCe.h"
#include "nfce/forms/TF_NFC130_Env_DANFCE.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/Botoes.h"
#include "shared/forms/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

QLabel* rotulo(const QString& texto, int tamanho, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    QFont f(QStringLiteral("Arial"), tamanho);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TfrmFilialNFCe::TfrmFilialNFCe(QWidget* pai)
    : FormularioBase(QStringLiteral("frmFilialNFCe"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("Escolha a Filial (frmFilialNFCe)"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("TfrmFilialNFCe { background: white; border: 4px solid navy; }"));
    setFixedWidth(580);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_lbPedido = rotulo(QString(), 13, this);
    layout->addWidget(m_lbPedido);
    layout->addWidget(rotulo(QStringLiteral("Pressione ENTER para confirmar"), 32, this));
    layout->addWidget(rotulo(QStringLiteral("Pressione ESC para sair"), 13, this));

    m_label1 = new QLabel(this);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setCursor(Qt::PointingHandCursor);
    QFont sublinhada = m_label1->font();
    sublinhada.setUnderline(true);
    m_label1->setFont(sublinhada);
    m_label1->setFixedHeight(41);
    // The strip is a plain QLabel, which has no clicked signal, so eventFilter catches its mouse
    // release; without this line the list could not be opened.
    m_label1->installEventFilter(this);
    layout->addWidget(m_label1);

    m_pnFilial = new QWidget(this);
    auto* linha = new QHBoxLayout(m_pnFilial);
    linha->addWidget(new QLabel(QStringLiteral("Filial Emissora da NFC-e"), m_pnFilial));
    m_cbFilial = new QComboBox(m_pnFilial);
    m_cbFilial->setFixedWidth(425);
    linha->addWidget(m_cbFilial);
    m_pnFilial->hide();
    layout->addWidget(m_pnFilial);

    m_btnNfce = new QPushButton(QStringLiteral("&Validar NFCe"), this);
    m_btnNfce->setToolTip(QStringLiteral("Valida uma NFCe (Envia para Sefaz)"));
    m_btnNfce->setFlat(true);
    connect(m_btnNfce, &QPushButton::clicked, this, &TfrmFilialNFCe::confirmar);
    layout->addWidget(m_btnNfce);
}

void TfrmFilialNFCe::showEvent(QShowEvent* evento)
{
    Glifo_Se_Existir(m_btnNfce, QStringLiteral("Ven_Validar_NFC"));
    // Cleared at each showing, so a dialog left with Esc reports 0 and not a branch chosen
    // earlier.
    FilialEscolhida = 0;
    m_lbPedido->setText(QStringLiteral("Emitir NFC-e para o pedido ") + NumeroPedido);
    // Filled even while its panel is hidden, because confirmar reads the combo whether or not the
    // list was opened.
    Preenche_Combo_Filiais(sessao().iCodigoFilial, m_cbFilial, false);
    m_label1->setText(QStringLiteral("Filial: ")
        + QString::number(sessao().iCodigoFilial).rightJustified(3, QLatin1Char('0'))
        + QStringLiteral(" - Clique aqui para escolher a filial"));
    FormularioBase::showEvent(evento);
}

bool TfrmFilialNFCe::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_label1 && evento->type() == QEvent::MouseButtonRelease) {
        abrirLista();
        return true;
    }
    return FormularioBase::eventFilter(objeto, evento);
}

void TfrmFilialNFCe::abrirLista()
{
    m_pnFilial->show();
    m_label1->hide();
}

void TfrmFilialNFCe::confirmar()
{
    // The first three characters of the item are the branch code: "012..." gives 12. Text that
    // does not start with three digits or is empty fails the conversion and gives 0.
    FilialEscolhida = m_cbFilial->currentText().left(3).toInt();
    accept();
}

bool TfrmFilialNFCe::teclasProprias(QKeyEvent* evento)
{
    // Key_Return is the main key and Key_Enter the one on the numeric keypad.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        confirmar();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void registrarTelasNFCe()
{
    Instala_Emissao_NFCe();
    registrarTelaImpressaoNFCe();
    acoesFiscaisConsulta().escolherFilialNFCe = [](const QString& numeroPedido) -> std::optional<int> {
        // Taken before the dialog exists, so it is the caller's window. It may be null; the dialog
        // then has no parent and is not centred.
        QWidget* janela = QApplication::activeWindow();
        TfrmFilialNFCe dialogo(janela);
        dialogo.NumeroPedido = numeroPedido;
        if (janela)
            dialogo.move(janela->geometry().center() - QPoint(dialogo.width() / 2, dialogo.height() / 2));
        // An empty optional tells the caller that the user gave up, which no branch number could
        // say clearly.
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.FilialEscolhida;
    };
}

} // namespace pellurix
