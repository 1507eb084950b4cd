/*
 * Asks whether a saved note is to be sent, printed as a mirror or left alone, and returns the
 * answer as an EscolhaEnvioNF. Buttons and keys both end in done() with the choice as the dialog's
 * result code, which escolha() translates after exec returns. The static perguntar and
 * perguntarNFSe set up a fresh dialog for each question through escolher.
 */
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF220_Envia_Ou_Espelho::TF_NF220_Envia_Ou_Espelho(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF220_Envia_Ou_Espelho"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("F_NF220_Envia_Ou_Espelho"));
    auto* layout = new QVBoxLayout(this);
    // escolher replaces this text with the caller's message before the dialog is shown.
    m_mensagem = new QLabel(QStringLiteral("NFe de número 99999 foi gravado com sucesso !"), this);
    m_mensagem->setObjectName(QStringLiteral("lblMensagemNFE"));
    layout->addWidget(m_mensagem);
    for (const char* texto : { "Pressione", "ENTER", "ou 1 para enviar (validar)" })
        layout->addWidget(new QLabel(QString::fromUtf8(texto), this));
    m_destino = new QLabel(QStringLiteral("normalmente a NFe junto a SEFAZ (Receita)"), this);
    layout->addWidget(m_destino);
    const auto botao = [&](const char* nome, const char* texto, const char* dica, int resultado) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(dica));
        // In a QDialog, Enter presses an auto-default button that has the focus. With that off,
        // Enter is left to teclasProprias, where it means send whichever button is focused.
        b->setAutoDefault(false);
        // The result code is captured by value, because the parameter is gone by the time of the
        // click.
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        layout->addWidget(b);
        return b;
    };
    m_enviar = botao("btnEnviarSefaz", "Enviar(Validar) NFe - &1", "Valida a NFe junto\na SEFAZ (Receita)", Enviar);
    m_espelho = botao("btnEspelho", "Simples Espelho - &2",
        "Gera um ESPELHO (rascunho) da NFe,\numa prévia NÃO FISCAL da NFe.", Espelho);
    m_nenhum
        = botao("btnNenhum", "Nenhum - Esc", "Aborta (Fecha) esta jenela\nnão executando nenhuma\ndas ações.", Nenhum);
}

// The mirror button keeps its wording, since perguntarNFSe does not offer the mirror.
void TF_NF220_Envia_Ou_Espelho::falarDeNFSe()
{
    // A service note goes to the municipality, not to the state's tax authority.
    m_destino->setText(QStringLiteral("normalmente a NFS-e junto à Prefeitura"));
    m_enviar->setText(QStringLiteral("Enviar(Validar) NFS-e - &1"));
    m_enviar->setToolTip(QStringLiteral("Valida a NFS-e junto\nà Prefeitura"));
}

void TF_NF220_Envia_Ou_Espelho::definirMensagem(const QString& mensagem)
{
    m_mensagem->setText(mensagem);
}

// The choice is kept in a flag as well, because a widget's isVisible() is false until its window
// is on screen; espelhoVisivel can thus answer before exec.
void TF_NF220_Envia_Ou_Espelho::mostrarEspelho(bool visivel)
{
    m_mostrarEspelho = visivel;
    m_espelho->setVisible(visivel);
}

bool TF_NF220_Envia_Ou_Espelho::espelhoVisivel() const
{
    return m_mostrarEspelho;
}

// Meaningful once the dialog has closed. A code other than Enviar or Espelho counts as Nenhum, so
// an unexpected one does not send anything.
nfe::EscolhaEnvioNF TF_NF220_Envia_Ou_Espelho::escolha() const
{
    switch (result()) {
    case Enviar:
        return nfe::EscolhaEnvioNF::Enviar;
    case Espelho:
        return nfe::EscolhaEnvioNF::Espelho;
    default:
        return nfe::EscolhaEnvioNF::Nenhum;
    }
}

// Enter, F12 and 1 send; F9 and 2 ask for the mirror; Esc means none.
bool TF_NF220_Envia_Ou_Espelho::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_End:
    case Qt::Key_1:
        done(Enviar);
        return true;
    case Qt::Key_F9:
    case Qt::Key_2:
    case Qt::Key_Down:
        // The keypad's 1 and 2 arrive as digits, or as End and Down without Num Lock.
        if (espelhoVisivel())
            done(Espelho);
        // The key counts as handled even when the mirror is not offered: the window just stays
        // open.
        return true;
    case Qt::Key_Escape:
        done(Nenhum);
        return true;
    default:
        return false;
    }
}

// done() closes the dialog without going through reject(), so this does not call itself.
void TF_NF220_Envia_Ou_Espelho::reject()
{
    // The close box and Esc both mean "none".
    done(Nenhum);
}

nfe::EscolhaEnvioNF TF_NF220_Envia_Ou_Espelho::perguntar(
    const QString& mensagem, bool espelho, const QString& titulo)
{
    return escolher(mensagem, espelho, titulo, false);
}

nfe::EscolhaEnvioNF TF_NF220_Envia_Ou_Espelho::perguntarNFSe(const QString& mensagem, const QString& titulo)
{
    return escolher(mensagem, false, titulo, true);
}

// The dialog is new for each question, so the NFS-e wording or a hidden mirror does not carry over
// to the next one.
nfe::EscolhaEnvioNF TF_NF220_Envia_Ou_Espelho::escolher(
    const QString& mensagem, bool espelho, const QString& titulo, bool nfse)
{
    TF_NF220_Envia_Ou_Espelho dialogo;
    dialogo.setWindowTitle(titulo);
    dialogo.definirMensagem(mensagem);
    dialogo.mostrarEspelho(espelho);
    if (nfse)
        dialogo.falarDeNFSe();
    dialogo.exec();
    return dialogo.escolha();
}

} // namespace pellurix
