/*
 * Shows what a client has bought: first and last order, averages, and a listing of the orders in a
 * period. Mostra_Informacoes_Comerciais checks the right, builds the form and opens it only when
 * preparar has found the client and run the first calculation. From then on BtnFiltrarClick, by
 * button or F7, reads the branch and the two dates, has the summary calculated and writes the
 * result into the labels, the listing and the date fields themselves.
 */
#include "registry/people_fiscal_finance/forms/TF_Cliente_Info_Comerc.h"

#include "registry/people_fiscal_finance/ResumoComercial.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("INFORMAÇÕES COMERCIAIS");

QString valorTexto(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("#,##0.00"));
}

// Gives an invalid date for text that is incomplete or no real day, such as 31/02/2024;
// BtnFiltrarClick relies on that to tell whether a period was given.
QDate dataDoEdit(const QLineEdit* edit)
{
    return QDate::fromString(edit->text(), QStringLiteral("dd/MM/yyyy"));
}

// The date mask keeps its two slashes when nothing is typed, so a blank field reads as slashes and
// spaces, never as empty text. A half-typed "01/  /    " leaves "01//" and does not count as
// blank.
bool editVazio(const QLineEdit* edit)
{
    return QString(edit->text()).remove(QLatin1Char(' ')) == QLatin1String("//");
}

QLabel* rotulo(const char* nome, QWidget* pai)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

TF_Cliente_Info_Comerc::TF_Cliente_Info_Comerc(int cliente, QWidget* pai)
    : FormularioBase(QStringLiteral("F_Cliente_Info_Comerc"), QStringLiteral("CADASTRO"), pai)
    , m_cliente(cliente)
{
    setWindowTitle(QStringLiteral("Informações Comerciais (F_Cliente_Info_Comerc)"));
    auto* layout = new QVBoxLayout(this);
    P_Cliente = rotulo("P_Cliente", this);
    P_Cliente->setText(QString::number(cliente));
    layout->addWidget(P_Cliente);

    auto* filtro = new QGridLayout;
    C_DataIni = new QLineEdit(this);
    C_DataIni->setObjectName(QStringLiteral("C_DataIni"));
    C_DataFim = new QLineEdit(this);
    C_DataFim->setObjectName(QStringLiteral("C_DataFim"));
    for (QLineEdit* e : { C_DataIni, C_DataFim }) {
        Definir_Mascara(e, QStringLiteral("99/99/9999"));
        // Focus loss on both dates arrives in eventFilter, which runs their exit methods.
        e->installEventFilter(this);
    }
    cbFiliais = new QComboBox(this);
    cbFiliais->setObjectName(QStringLiteral("cbFiliais"));
    BtnFiltrar = new QPushButton(QStringLiteral("F7 - Atualizar"), this);
    BtnFiltrar->setObjectName(QStringLiteral("BtnFiltrar"));
    connect(BtnFiltrar, &QPushButton::clicked, this, &TF_Cliente_Info_Comerc::BtnFiltrarClick);
    filtro->addWidget(new QLabel(QStringLiteral("Data Inicial:"), this), 0, 0);
    filtro->addWidget(C_DataIni, 0, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 0, 2);
    filtro->addWidget(C_DataFim, 0, 3);
    filtro->addWidget(cbFiliais, 0, 4);
    filtro->addWidget(BtnFiltrar, 0, 5);
    layout->addLayout(filtro);

    auto* resultados = new QFormLayout;
    lbDataPrimeira = rotulo("lbDataPrimeira", this);
    lbValorPrimeira = rotulo("lbValorPrimeira", this);
    lbDataUltima = rotulo("lbDataUltima", this);
    lbValorUltima = rotulo("lbValorUltima", this);
    lbMediaTotal = rotulo("lbMediaTotal", this);
    lbMediaFiltro = rotulo("lbMediaFiltro", this);
    resultados->addRow(QStringLiteral("Data primeira compra:"), lbDataPrimeira);
    resultados->addRow(QStringLiteral("Valor:"), lbValorPrimeira);
    resultados->addRow(QStringLiteral("Data última compra:"), lbDataUltima);
    resultados->addRow(QStringLiteral("Valor:"), lbValorUltima);
    resultados->addRow(QStringLiteral("Valor médio mensal de compra (total):"), lbMediaTotal);
    resultados->addRow(QStringLiteral("Valor médio mensal de compra (período filtrado):"), lbMediaFiltro);
    layout->addLayout(resultados);

    memoInfo = new QPlainTextEdit(this);
    memoInfo->setObjectName(QStringLiteral("memoInfo"));
    memoInfo->setReadOnly(true);
    QFont fixa(QStringLiteral("Courier New"));
    // Where Courier New is not installed the hint still asks for a fixed-pitch font, so that text
    // columns stay aligned.
    fixa.setStyleHint(QFont::Monospace);
    memoInfo->setFont(fixa);
    layout->addWidget(memoInfo, 1);
    auto* totais = new QFormLayout;
    lbQtde = rotulo("lbQtde", this);
    lbValorTotal = rotulo("lbValorTotal", this);
    totais->addRow(QStringLiteral("Quantidade:"), lbQtde);
    totais->addRow(QStringLiteral("Valor Total:"), lbValorTotal);
    layout->addLayout(totais);
    resize(640, 560);
}

void TF_Cliente_Info_Comerc::limpar()
{
    for (QLabel* l : { lbDataPrimeira, lbDataUltima })
        l->setText(QStringLiteral("00/00/0000"));
    for (QLabel* l : { lbValorPrimeira, lbValorUltima, lbMediaTotal, lbMediaFiltro, lbValorTotal })
        l->setText(QStringLiteral("R$ 0,00"));
    lbQtde->setText(QStringLiteral("0"));
    memoInfo->clear();
}

// Has to run before the form is opened: it fills the branch list, finds the client's name and
// makes the first calculation, which needs the list already in place.
bool TF_Cliente_Info_Comerc::preparar()
{
    limpar();
    cbFiliais->clear();
    cbFiliais->addItems(Filiais_Resumo_Comercial());
    // The first entry stands for all branches: BtnFiltrarClick treats index 0, or no choice, that
    // way.
    cbFiliais->setCurrentIndex(0);
    const QString nome = Nome_Cliente_Resumo(m_cliente);
    if (nome.isEmpty()) {
        ExibeMsg(
            QStringLiteral("Cliente não encontrado.|Cliente deve ser informado para obter|informações comerciais."),
            kTitulo, MsgErro);
        return false;
    }
    // The code is padded to six digits: client 42 shows as 000042.
    P_Cliente->setText(QStringLiteral(" Cliente:") + QStringLiteral("%1").arg(m_cliente, 6, 10, QLatin1Char('0'))
        + QLatin1Char(' ') + nome);
    BtnFiltrarClick();
    return true;
}

void TF_Cliente_Info_Comerc::BtnFiltrarClick()
{
    // The branch number is read from the first two characters of the entry: one that starts with
    // "03" gives 3.
    const int filial = cbFiliais->currentIndex() <= 0 ? kTodasFiliais : cbFiliais->currentText().left(2).toInt();
    // The period counts as a pair. If either field is blank, or the start is no real date, both
    // dates go on invalid and no period is asked for.
    const QDate inicio = editVazio(C_DataIni) || editVazio(C_DataFim) ? QDate() : dataDoEdit(C_DataIni);
    const QDate fim = inicio.isValid() ? dataDoEdit(C_DataFim) : QDate();
    const ResumoComercial r = Calcula_Resumo_Comercial(m_cliente, filial, inicio, fim);
    if (!r.temPedidos) {
        ExibeMsg(QStringLiteral("Nenhuma venda deste cliente foi encontrada."), kTitulo, MsgInformacao);
        // The clear also empties the listing, so it has to come before the text for a client
        // without orders is written there.
        limpar();
        memoInfo->setPlainText(Linhas_Resumo_Comercial(r).join(QLatin1Char('\n')));
        return;
    }
    // The period that comes back in the result replaces the typed one, so after a calculation
    // without dates the fields show the range it covered.
    C_DataIni->setText(r.inicio.toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(r.fim.toString(QStringLiteral("dd/MM/yyyy")));
    lbDataPrimeira->setText(r.dataPrimeira.toString(QStringLiteral("dd/MM/yyyy")));
    lbValorPrimeira->setText(valorTexto(r.valorPrimeira));
    lbDataUltima->setText(r.dataUltima.toString(QStringLiteral("dd/MM/yyyy")));
    lbValorUltima->setText(valorTexto(r.valorUltima));
    lbMediaTotal->setText(valorTexto(r.mediaTotal));
    lbMediaFiltro->setText(valorTexto(r.mediaPeriodo));
    memoInfo->setPlainText(Linhas_Resumo_Comercial(r).join(QLatin1Char('\n')));
    lbQtde->setText(QString::number(r.pedidos.size()));
    lbValorTotal->setText(valorTexto(r.totalPedidos));
    C_DataIni->setFocus();
}

// True asks for the date of the first order, while C_DataFimExit passes false for the last. An
// invalid date turns into empty text, which leaves the field blank.
void TF_Cliente_Info_Comerc::C_DataIniExit()
{
    if (editVazio(C_DataIni))
        C_DataIni->setText(Data_Pedido_Cliente(m_cliente, true).toString(QStringLiteral("dd/MM/yyyy")));
}

void TF_Cliente_Info_Comerc::C_DataFimExit()
{
    if (editVazio(C_DataFim))
        C_DataFim->setText(Data_Pedido_Cliente(m_cliente, false).toString(QStringLiteral("dd/MM/yyyy")));
}

bool TF_Cliente_Info_Comerc::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F7) {
        BtnFiltrarClick();
        return true;
    }
    return false;
}

bool TF_Cliente_Info_Comerc::eventFilter(QObject* alvo, QEvent* evento)
{
    // The filter only listens: the event still goes on to the base, so the edit finishes its own
    // handling of the focus loss.
    if (evento->type() == QEvent::FocusOut) {
        if (alvo == C_DataIni)
            C_DataIniExit();
        else if (alvo == C_DataFim)
            C_DataFimExit();
    }
    return FormularioBase::eventFilter(alvo, evento);
}

void Mostra_Informacoes_Comerciais(int cliente)
{
    if (!Verifica_Acesso(QStringLiteral("CLI_INFOCOM"), true))
        return;
    TF_Cliente_Info_Comerc tela(cliente);
    // When preparar returns false the user has already seen the message, and the form is dropped
    // unopened.
    if (tela.preparar())
        tela.exec();
}

} // namespace pellurix
