/*
 * Edits one correction letter held in m_carta and passes the work on it to the functions of the
 * nfe namespace. Most actions make the same round: ler() copies the controls into the record, an
 * nfe function works on it, and mostrar() copies the record back. Starting a new letter skips the
 * reading, since the typed values are to be replaced. An event filter on the input fields changes
 * the two help lines as focus moves and renews the date and time. Function keys lead to the same
 * handlers as the buttons.
 */
#include "nfe/emission/forms/TF_NF999_CCe_Envia.h"

#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF999_CCe_Envia::TF_NF999_CCe_Envia(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF999_CCe_Envia"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Carta de Correção Eletrônica CC-e (F_CC-e)"));
    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_chave = new QLineEdit(this);
    // Caps the length only; a shorter key still reaches the record as typed.
    m_chave->setMaxLength(44);
    m_chave->setToolTip(QStringLiteral("Chave da NF-e a ser corrigida"));
    auto* linhaChave = new QHBoxLayout;
    linhaChave->addWidget(m_chave, 1);
    auto* busca = new QPushButton(QStringLiteral("..."), this);
    busca->setToolTip(QStringLiteral("Consulta e busca XML da NF-e na pasta Log20 do Pellurix"));
    linhaChave->addWidget(busca);
    // Rows in the order the letter is typed: the key, its number, the lot, the issuer's state, the mail, the
    // moment and last the sequence.
    form->addRow(QStringLiteral("Chave da NF-e:"), linhaChave);
    m_numero = new QLineEdit(this);
    form->addRow(QStringLiteral("Nr da NFe:"), m_numero);
    m_lote = new QLineEdit(this);
    form->addRow(QStringLiteral("Lote:"), m_lote);
    m_uf = new QComboBox(this);
    form->addRow(QStringLiteral("UF do emitente da NF-e:"), m_uf);
    m_email = new QLineEdit(this);
    m_email->setMaxLength(160);
    form->addRow(QStringLiteral("Email destinatário:"), m_email);
    m_data = new QLineEdit(this);
    // In an input mask 9 stands for a digit and the part after the semicolon is the blank
    // character. text() leaves the blanks out but keeps the separators, so an untouched date reads
    // as two slashes, not as an empty string.
    Definir_Mascara(m_data, QStringLiteral("99/99/9999;_"));
    m_hora = new QLineEdit(this);
    m_hora->setInputMask(QStringLiteral("99:99:99;_"));
    auto* momento = new QHBoxLayout;
    momento->addWidget(m_data);
    momento->addWidget(m_hora);
    form->addRow(QStringLiteral("Data/Hora do evento:"), momento);
    m_sequencia = new QLineEdit(this);
    m_sequencia->setInputMask(QStringLiteral("999;_"));
    form->addRow(QStringLiteral("Sequência deste evento:"), m_sequencia);
    m_ambiente = new QComboBox(this);
    // The order of the items matters: mostrar() uses m_carta.ambiente directly as the index, so 0
    // shows the first and 1 the second.
    m_ambiente->addItems({ QStringLiteral("Produção (oficial)"), QStringLiteral("Homologação (Testes)") });
    m_ambiente->setEnabled(false);
    form->addRow(QStringLiteral("Ambiente"), m_ambiente);
    raiz->addLayout(form);
    m_correcao = new QPlainTextEdit(this);
    raiz->addWidget(new QLabel(QStringLiteral("Correção a ser feita:"), this));
    raiz->addWidget(m_correcao, 1);
    m_ajuda1 = new QLabel(this);
    m_ajuda2 = new QLabel(this);
    raiz->addWidget(m_ajuda1);
    raiz->addWidget(m_ajuda2);
    // The loop goes over the addresses of the member pointers, so each new memo is stored in its
    // field. These three only display what the record holds; ler() does not read them back.
    for (QPlainTextEdit** memo : { &m_xmlOriginal, &m_retorno, &m_xmlDestinatario }) {
        *memo = new QPlainTextEdit(this);
        (*memo)->setReadOnly(true);
        (*memo)->setMaximumHeight(80);
        raiz->addWidget(*memo);
    }
    auto* botoes = new QHBoxLayout;
    // Takes handlers without parameters, so the checked flag of clicked is dropped. The lambda
    // captures local variables by reference and is used only while the constructor runs.
    const auto botao = [&](const QString& texto, const QString& dica, void (TF_NF999_CCe_Envia::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setToolTip(dica);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
    };
    botao(QStringLiteral("&Enviar CC-e"), QStringLiteral("Enviar CC-e - F12"), &TF_NF999_CCe_Envia::Btn_EnviarClick);
    botao(QStringLiteral("&Nova CC-e"), QString(), &TF_NF999_CCe_Envia::Btn_Nova_CCeClick);
    botao(QStringLiteral("Consultar"), QStringLiteral("Consulta / Imprime CC-e Anteriores F8"),
        &TF_NF999_CCe_Envia::Btn_Consulta_CCe_AnterioresClick);
    botao(QStringLiteral("Enviar E-Mail"), QStringLiteral("Enviar XML para o Destinatário"),
        &TF_NF999_CCe_Envia::Btn_Enviar_XML_Para_DestinatarioClick);
    auto* fechar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    connect(busca, &QPushButton::clicked, this, &TF_NF999_CCe_Envia::Btn_BuscaChave_NFe_PastaLogClick);
    // Any answer other than RespNao closes the form. The question is asked here and again for
    // Escape, because reject() is called only after it; a change to one belongs in the other too.
    connect(fechar, &QPushButton::clicked, this, [this] {
        if (ExibeMsg(QStringLiteral("Confirma sair ?"), QStringLiteral("Sair da CC-e"), MsgPergunta) != RespNao)
            reject();
    });
    // Lowercases the mail while it is typed. setText moves the cursor to the end, so the position
    // is taken before and put back after; otherwise typing in the middle would jump. textEdited is
    // not emitted by setText, so the handler does not call itself.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = m_email->cursorPosition();
        m_email->setText(texto.toLower());
        m_email->setCursorPosition(cursor);
    });
    // A field needs this filter for its branch in eventFilter to run; a new input with help text
    // must be added to this list as well. The help labels already exist at this point, as the
    // filter writes to them.
    for (QWidget* w : std::initializer_list<QWidget*> { m_chave, m_numero, m_email, m_uf, m_lote, m_sequencia, m_data,
             m_hora, m_correcao })
        w->installEventFilter(this);
    // Comes last because it fills the whole form through mostrar(), which needs every control to
    // be created.
    Btn_Nova_CCeClick();
}

// Overwrites every control from the record, so anything typed since the last ler() is lost.
void TF_NF999_CCe_Envia::mostrar()
{
    m_chave->setText(m_carta.chave);
    m_numero->setText(m_carta.numero);
    m_email->setText(m_carta.email);
    m_uf->clear();
    // The states are refilled on each call, and the index is set after them because clearing the
    // list drops the selection.
    m_uf->addItems(m_carta.ufs);
    m_uf->setCurrentIndex(m_carta.indiceUF);
    m_lote->setText(m_carta.lote);
    m_sequencia->setText(m_carta.sequencia);
    m_data->setText(m_carta.data);
    m_hora->setText(m_carta.hora);
    m_ambiente->setCurrentIndex(m_carta.ambiente);
    m_correcao->setPlainText(m_carta.correcao);
    m_xmlOriginal->setPlainText(m_carta.xmlOriginal);
    m_retorno->setPlainText(m_carta.retornoEnvio);
    m_xmlDestinatario->setPlainText(m_carta.xmlDestinatario);
}

// Copies back only what the user can edit. The environment, the list of states and the three
// read-only memos flow from the record to the screen alone. toPlainText gives bare line feeds, so
// each read builds the Windows breaks anew and repeated rounds don't double them.
void TF_NF999_CCe_Envia::ler()
{
    m_carta.chave = m_chave->text();
    m_carta.numero = m_numero->text();
    m_carta.email = m_email->text();
    m_carta.indiceUF = m_uf->currentIndex();
    m_carta.lote = m_lote->text();
    m_carta.sequencia = m_sequencia->text();
    m_carta.data = m_data->text();
    m_carta.hora = m_hora->text();
    // The memo keeps the Windows line breaks the letter replaces by blanks.
    m_carta.correcao = m_correcao->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// The record is shown again whatever the outcome, so what Envia_CCe wrote into it becomes visible.
void TF_NF999_CCe_Envia::Btn_EnviarClick()
{
    ler();
    nfe::Envia_CCe(m_carta);
    mostrar();
}

// Has no ler() on purpose of the flow: the record is renewed first and the controls follow it,
// which also makes this the initial fill for the constructor.
void TF_NF999_CCe_Envia::Btn_Nova_CCeClick()
{
    nfe::Nova_CCe(m_carta);
    mostrar();
    m_chave->setFocus();
}

// Reads the form first so that mostrar() brings back the other fields as typed instead of older
// record values. Focus then goes to the number, past the key.
void TF_NF999_CCe_Envia::Btn_BuscaChave_NFe_PastaLogClick()
{
    ler();
    nfe::Busca_Chave_NFe_PastaLog(m_carta);
    mostrar();
    m_numero->setFocus();
}

void TF_NF999_CCe_Envia::Btn_Consulta_CCe_AnterioresClick()
{
    ler();
    nfe::Consulta_CCe_Anteriores(m_carta);
    mostrar();
}

void TF_NF999_CCe_Envia::Btn_Enviar_XML_Para_DestinatarioClick()
{
    ler();
    nfe::Envia_XML_Destinatario(m_carta);
    mostrar();
}

void TF_NF999_CCe_Envia::ajuda(const QString& linha1, const QString& linha2)
{
    m_ajuda1->setText(linha1);
    m_ajuda2->setText(linha2);
}

// Watches focus without consuming it: the event goes on to the base class, whose result is
// returned. Fields with nothing to explain clear the help, so the text of the previous field does
// not linger.
bool TF_NF999_CCe_Envia::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == m_chave)
            ajuda(QStringLiteral("Digite a chave ou clique no botão a direita para escolher um XML."),
                QStringLiteral("Tamanho da chave deve ser exatamente 44 números"));
        else if (objeto == m_numero || objeto == m_uf)
            ajuda({}, {});
        else if (objeto == m_email)
            ajuda(QStringLiteral("Preencha o Email destinatário apenas se você for enviar o XML da CCe para o mesmo,"),
                QStringLiteral("podendo informar vários separados por ; (Exemplo: a@empresa.com.br;b@empresa.com.br)"));
        else if (objeto == m_lote)
            ajuda(QStringLiteral("Lote não pode ser vazio ou em branco."),
                QStringLiteral("Pode ser preenchido com 0 (zero), pois é um campo ainda não validado ou controlado pela SEFAZ."));
        else if (objeto == m_sequencia)
            ajuda(QStringLiteral("ATENÇÃO! Sequência máxima=20. Então você pode fazer só 20 cartas-CCe para a mesma NFe"),
                QStringLiteral("Se for a primeira CC-e para esta NFe, então a sequência é 1, e assim por diante..."));
        else if (objeto == m_data) {
            ajuda({}, {});
            // Entering the date field replaces both date and time with the current moment, even if
            // they were typed before. Just these two controls are updated; a full mostrar() would
            // wipe edits in other fields that ler() has not yet stored.
            nfe::Data_Hora_Agora(m_carta);
            m_data->setText(m_carta.data);
            m_hora->setText(m_carta.hora);
        } else if (objeto == m_hora)
            ajuda(QStringLiteral("Deixe este campo por último, pois a hora e minuto tem que ser exatos do"),
                QStringLiteral("momento do envio da CC-e"));
        else if (objeto == m_correcao)
            ajuda(QStringLiteral("Escreva um mínimo de 15 caracteres e um máximo de 1000, Exemplo: No campo [CFOP do ítem], "
                                 "leia-se 5,102"),
                QStringLiteral("Esta carta tem que constar possíveis correções feitas anteriormente da mesma NF-e, pois "
                               "vai valer somente a última carta)"));
    } else if (evento->type() == QEvent::FocusOut && (objeto == m_lote || objeto == m_sequencia)) {
        // Only the lot and the sequence clear their help on leaving; the other texts stay until
        // another watched field gains focus.
        ajuda({}, {});
    }
    return FormularioBase::eventFilter(objeto, evento);
}

// Returns true for a key handled here and false for one left to others. Enter counts as handled
// only in an empty key field, so in the memo and elsewhere it keeps its usual effect.
bool TF_NF999_CCe_Envia::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the empty key field picks the NF-e instead of moving on.
        if (focusWidget() != m_chave || !m_chave->text().isEmpty())
            return false;
        Btn_BuscaChave_NFe_PastaLogClick();
        return true;
    case Qt::Key_F12:
        Btn_EnviarClick();
        return true;
    case Qt::Key_F8:
        Btn_Consulta_CCe_AnterioresClick();
        return true;
    case Qt::Key_Escape:
        if (ExibeMsg(QStringLiteral("Confirma sair ?"), QStringLiteral("Sair da CC-e"), MsgPergunta) != RespNao)
            reject();
        // Escape is reported as handled even when the user chooses to stay, so nothing else acts
        // on it.
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
