/*
 * Provides the windows that the card-payment (TEF) code asks for: a timed four-line message, a
 * form to cancel a transaction and a view of the receipt. registrarTelasTef fills a table of
 * callbacks with the message, the cancellation form and the shared waiting windows, then hands it
 * to the TEF module. Three of those callbacks work through iStatusTarefa in the shared interface
 * state: it is 1 once the wait starts, 3 is read as a stop, and closing the wait puts it back to
 * 0.
 */
#include "devices/forms/TelasTefJanelas.h"

#include "devices/tef/CancelamentoTef.h"
#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TrocaFormasTef.h"
#include "devices/tef/TrocaTef.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/forms/Espera.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("TRANSF. ELETR. DE FUNDOS");

// Sleeps while the windows keep painting.
void esperarProcessando(int milissegundos)
{
    // The loop body runs before the time is tested, so events are processed at least once even for
    // 0 milliseconds. The short sleep keeps the loop from occupying the processor, at the price of
    // overrunning a little. User input is processed too, so other handlers may run during the
    // wait.
    QElapsedTimer relogio;
    relogio.start();
    do {
        QApplication::processEvents();
        QThread::msleep(10);
    } while (relogio.elapsed() < milissegundos);
}
} // namespace

TF_TEFMensagem::TF_TEFMensagem(QWidget* pai)
    : FormularioBase(QStringLiteral("F_TEFMensagem"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral(" Mensagem do TEF"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(688, 134);
    QFont fonte(QStringLiteral("Courier New"), 20);
    fonte.setBold(true);
    // Tops of the four rows: at a height of 28 they end at 38, 69, 98 and 128, so they do not
    // overlap and the last one fits in the window's 134.
    static const int topos[4] = { 10, 41, 70, 100 };
    for (int i = 0; i < 4; ++i) {
        lblLinha[i] = new QLabel(this);
        lblLinha[i]->setObjectName(QStringLiteral("lblLinha%1").arg(i + 1));
        lblLinha[i]->setFont(fonte);
        lblLinha[i]->setGeometry(0, topos[i], 685, 28);
    }
}

void TF_TEFMensagem::mostrarLinhas(const QStringList& linhas)
{
    // A missing line gives an empty text, so a list of two clears rows three and four; lines after
    // the fourth are not shown.
    for (int i = 0; i < 4; ++i)
        lblLinha[i]->setText(linhas.value(i));
}

TF_TEFCancela::TF_TEFCancela(QWidget* pai)
    : FormularioBase(QStringLiteral("F_TEFCancela"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cancelando transação de TEF"));
    resize(437, 377);
    auto* titulo = new QLabel(QStringLiteral("Cancela Operação de TEF"), this);
    C_Transacao = new QLineEdit(this);
    C_Transacao->setObjectName(QStringLiteral("C_Transacao"));
    C_Transacao->setMaxLength(12);
    CB_Rede = new QComboBox(this);
    CB_Rede->setObjectName(QStringLiteral("CB_Rede"));
    // The order matters: the position in this list is what goes out as tipoGerenciador when the
    // cancellation is confirmed.
    CB_Rede->addItems({ QStringLiteral("Redecard"), QStringLiteral("Visanet"), QStringLiteral("Amex"),
        QStringLiteral("TecBan"), QStringLiteral("HiperCard") });
    C_Data = new QLineEdit(this);
    C_Data->setObjectName(QStringLiteral("C_Data"));
    Definir_Mascara(C_Data, QStringLiteral("99/99/9999;_"));
    C_Hora = new QLineEdit(this);
    C_Hora->setObjectName(QStringLiteral("C_Hora"));
    C_Hora->setInputMask(QStringLiteral("99:99:99;_"));
    C_ValorVenda = new QLineEdit(this);
    C_ValorVenda->setObjectName(QStringLiteral("C_ValorVenda"));
    BtnConfirma = new QPushButton(QStringLiteral("F12 - &Confirma Cancelamento"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    Btn_Fechar = new QPushButton(QStringLiteral("Esc - &Fechar"), this);
    Btn_Fechar->setObjectName(QStringLiteral("Btn_Fechar"));
    for (QPushButton* b : { BtnConfirma, Btn_Fechar })
        b->setAutoDefault(false);
    connect(BtnConfirma, &QPushButton::clicked, this, &TF_TEFCancela::BtnConfirmaClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("I.D. transação ........:"), C_Transacao);
    campos->addRow(QStringLiteral("Administradora ......:"), CB_Rede);
    campos->addRow(QStringLiteral("Data operação .......:"), C_Data);
    campos->addRow(QStringLiteral("Hora operação .......:"), C_Hora);
    campos->addRow(QStringLiteral("Valor da venda .......:"), C_ValorVenda);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(Btn_Fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(campos);
    layout->addLayout(botoes);
}

void TF_TEFCancela::preencher(const tef::DadosCancelamentoTef& dados)
{
    C_Transacao->setText(dados.transacao.left(12));
    CB_Rede->setCurrentIndex(std::clamp(dados.tipoGerenciador, 0, 2));
    // An invalid date or time leaves its field empty, and BtnConfirmaClick refuses to go on until
    // it is filled in.
    C_Data->setText(dados.data.isValid() ? dados.data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    C_Hora->setText(dados.hora.isValid() ? dados.hora.toString(QStringLiteral("HH:mm:ss")) : QString());
    // The amount is shown with a decimal comma, so 1234.50 appears as 1234,50; BtnConfirmaClick
    // turns the text back into a number.
    C_ValorVenda->setText(dados.valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(',')));
    // Tells showEvent to keep these values, so preencher has to run before the dialog is shown.
    m_preenchido = true;
}

void TF_TEFCancela::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Values from preencher count only when they include a transaction number. Otherwise the last
    // transaction saved in the file is loaded: an absent date or time leaves its field alone,
    // while the number and the amount are replaced even by nothing.
    if (!(m_preenchido && !C_Transacao->text().isEmpty())) {
        const ArquivoIni ini(tef::arquivoNaTrabalho(tef::kArquivoTransacoes));
        const QString secao = QStringLiteral("DadosTransacao");
        const QString data = ini.valor(secao, QStringLiteral("TEF-Ultimo_Doc_DataTransacao"), QString()).trimmed();
        // The file keeps the date as bare digits: 25122023 becomes 25/12/2023. The time below is
        // cut the same way, 143005 becoming 14:30:05.
        if (!data.isEmpty())
            C_Data->setText(data.left(2) + QLatin1Char('/') + data.mid(2, 2) + QLatin1Char('/') + data.mid(4));
        const QString hora = ini.valor(secao, QStringLiteral("TEF-Ultimo_Doc_Horas"), QString()).trimmed();
        if (!hora.isEmpty())
            C_Hora->setText(hora.left(2) + QLatin1Char(':') + hora.mid(2, 2) + QLatin1Char(':') + hora.mid(4));
        C_Transacao->setText(ini.valor(secao, QStringLiteral("TEF-Ultimo_CV"), QString()).left(12));
        C_ValorVenda->setText(ini.valor(secao, QStringLiteral("TEF-Ultimo_Doc_Valor"), QString()));
        CB_Rede->setCurrentIndex(tef::TEF_TipoGerenciador(QString()));
    }
    BtnConfirma->setFocus();
}

bool TF_TEFCancela::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { BtnConfirmaClick(); });
}

void TF_TEFCancela::BtnConfirmaClick()
{
    // Date and time are checked before anything is sent, and the first one that fails gets the
    // focus.
    const QDate data = QDate::fromString(C_Data->text(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        ExibeMsg(QStringLiteral("Data inválida."), kTitulo, MsgAviso);
        C_Data->setFocus();
        return;
    }
    // An empty masked field still returns its separators, "::", so the test is for a valid time
    // and not for an empty text.
    const QTime hora = QTime::fromString(C_Hora->text(), QStringLiteral("HH:mm:ss"));
    if (!hora.isValid()) {
        ExibeMsg(QStringLiteral("Hora inválida."), kTitulo, MsgAviso);
        C_Hora->setFocus();
        return;
    }
    tef::DadosCancelamentoTef dados;
    dados.transacao = C_Transacao->text();
    dados.tipoGerenciador = CB_Rede->currentIndex();
    dados.data = data;
    dados.hora = hora;
    dados.valor = Valor_Texto_Para_Float(C_ValorVenda->text());
    // Disabled during the cancellation, so that a second click cannot start another one while it
    // runs. It must be enabled again before the focus is set below, because a disabled widget does
    // not take it.
    setEnabled(false);
    const int resultado = tef::Confirma_Cancelamento_Tef(dados);
    setEnabled(true);
    // Only 1 closes the dialog. A negative result returns the user to the amount, and any other,
    // such as 0, to the confirm button, with the fields kept for another try.
    if (resultado == 1)
        accept();
    else if (resultado < 0)
        C_ValorVenda->setFocus();
    else
        BtnConfirma->setFocus();
}

TF_Impressao_TEF::TF_Impressao_TEF(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Impressao_TEF"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Impressão do comprovante TEF"));
    resize(626, 539);
    C_Editor = new QPlainTextEdit(this);
    C_Editor->setObjectName(QStringLiteral("C_Editor"));
    C_Editor->setReadOnly(true);
    // Without wrapping, long receipt lines keep their columns and scroll sideways.
    C_Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnOk = new QPushButton(QStringLiteral("F12 - &Confirmar"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    BtnCancelar = new QPushButton(QStringLiteral("Esc - C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &TF_Impressao_TEF::cancelar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(C_Editor);
    layout->addLayout(botoes);
}

void TF_Impressao_TEF::cancelar()
{
    // The window closes only on a yes; any other answer returns to the receipt with nothing
    // changed.
    if (ExibeMsg(QStringLiteral("Deseja realmente cancelar a transação de TEF ?"),
            QStringLiteral("CANCELAR TRANSAÇÃO TEF"), MsgPergunta)
        == RespSim)
        reject();
}

bool TF_Impressao_TEF::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        accept();
        return true;
    }
    // Taken here because QDialog's own handling of Esc rejects at once, without the question that
    // cancelar asks.
    if (evento->key() == Qt::Key_Escape) {
        cancelar();
        return true;
    }
    return false;
}

void registrarTelasTef()
{
    // The callbacks capture nothing, so the table can outlive this function.
    tef::TelasTef telas;
    telas.mostrarAguarde = [](const QString& texto) { Mostra_TEFAguarde(texto); };
    telas.fecharAguarde = [] { Fecha_TEFAguarde(); };
    telas.mostrarAguardeEncer = [](const QString& texto) {
        // Set before the window appears, so that a 3 left from an earlier task does not make
        // parado report a stop at once.
        estadoInterface().iStatusTarefa = 1;
        Mostra_AguardeEncer(texto);
    };
    telas.parado = [] {
        // Pending clicks and keys are handled first, so a stop set by one of them is seen in this
        // same call.
        QApplication::processEvents();
        return estadoInterface().iStatusTarefa == 3;
    };
    telas.fecharAguardeEncer = [] {
        Fecha_AguardeEncer();
        estadoInterface().iStatusTarefa = 0;
    };
    telas.exibirMensagem = [](const QStringList& linhas, int milissegundos) {
        TF_TEFMensagem janela;
        janela.mostrarLinhas(linhas);
        janela.show();
        // show only schedules the painting; repaint draws the lines before the wait begins. The
        // window is a local, so it disappears when the wait ends, and the caller is held until
        // then.
        janela.repaint();
        esperarProcessando(milissegundos);
    };
    telas.bloquearEntrada = [](bool bloquear) { Bloqueia_Teclado_e_Mouse(bloquear); };
    telas.ativarJanela = [](const QString& titulo) { Ativar_Janela_Sistema(titulo); };
    telas.cancelar = [](const tef::DadosCancelamentoTef& dados) {
        TF_TEFCancela dialogo;
        // Filled before exec, because showEvent decides from these values whether to read the
        // saved transaction.
        dialogo.preencher(dados);
        return dialogo.exec() == QDialog::Accepted;
    };
    // The table is moved away here, so further callbacks have to be set above this line.
    tef::definirTelasTef(std::move(telas));
    tef::instalarTrocaFormasTef();
}

} // namespace pellurix
