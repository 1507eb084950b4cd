/*
 * Checks the send-or-mirror dialog through its keys, its buttons, its close box and its texts.
 * Since exec() blocks, each test first queues a zero timer that acts from inside the dialog's own
 * event loop and brings it to an end. The outcome is then read from exec(), from escolha() or from
 * the texts collected on the way.
 */
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace pellurix {
namespace {

class EnviaOuEspelho : public AmbienteTeste {
protected:
    // The dialog shown modally, the key pressed once it is up; its choice (or "none" when nothing closed it).
    nfe::EscolhaEnvioNF tecla(int codigo, bool espelho, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        TF_NF220_Envia_Ou_Espelho dialogo;
        dialogo.mostrarEspelho(espelho);
        bool fechou = true;
        QTimer::singleShot(0, &dialogo, [&] {
            QKeyEvent evento(QEvent::KeyPress, codigo, modificadores);
            // The key goes straight to the form's preview function, so the result does not depend
            // on which button has the focus.
            dialogo.previsualizarTecla(&evento);
            // A dialog still visible did not take the key as a choice. It has to be closed here,
            // or exec() would never return; the 99 is not passed on, since fechou makes the helper
            // answer -1.
            if (dialogo.isVisible()) {
                fechou = false;
                dialogo.done(99);
            }
        });
        dialogo.exec();
        return fechou ? dialogo.escolha() : nfe::EscolhaEnvioNF(-1);
    }
};

TEST_F(EnviaOuEspelho, Teclas)
{
    using nfe::EscolhaEnvioNF;
    const EscolhaEnvioNF nada = EscolhaEnvioNF(-1);
    // The expected choice is given with the mirror button shown and hidden; hidden, its keys must
    // do nothing. End and Down are what the keypad's 1 and 2 send with Num Lock off, so they count
    // as those digits. The value -1 keeps "nothing happened" apart from Nenhum, which Escape
    // gives.
    const struct {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        EscolhaEnvioNF comEspelho;
        EscolhaEnvioNF semEspelho;
    } casos[] = {
        { Qt::Key_F12, Qt::NoModifier, EscolhaEnvioNF::Enviar, EscolhaEnvioNF::Enviar },
        { Qt::Key_Return, Qt::NoModifier, EscolhaEnvioNF::Enviar, EscolhaEnvioNF::Enviar },
        { Qt::Key_Enter, Qt::KeypadModifier, EscolhaEnvioNF::Enviar, EscolhaEnvioNF::Enviar },
        { Qt::Key_1, Qt::KeypadModifier, EscolhaEnvioNF::Enviar, EscolhaEnvioNF::Enviar },
        { Qt::Key_End, Qt::NoModifier, EscolhaEnvioNF::Enviar, EscolhaEnvioNF::Enviar },
        { Qt::Key_F9, Qt::NoModifier, EscolhaEnvioNF::Espelho, nada },
        { Qt::Key_2, Qt::NoModifier, EscolhaEnvioNF::Espelho, nada },
        { Qt::Key_2, Qt::KeypadModifier, EscolhaEnvioNF::Espelho, nada },
        { Qt::Key_Down, Qt::NoModifier, EscolhaEnvioNF::Espelho, nada },
        { Qt::Key_Escape, Qt::NoModifier, EscolhaEnvioNF::Nenhum, EscolhaEnvioNF::Nenhum },
        { Qt::Key_A, Qt::NoModifier, nada, nada },
    };
    for (const auto& c : casos) {
        EXPECT_EQ(tecla(c.tecla, true, c.modificadores), c.comEspelho) << c.tecla;
        EXPECT_EQ(tecla(c.tecla, false, c.modificadores), c.semEspelho) << c.tecla;
    }
}

TEST_F(EnviaOuEspelho, BotoesEFechamento)
{
    TF_NF220_Envia_Ou_Espelho dialogo;
    dialogo.definirMensagem(QStringLiteral("NF-e de Número 77 foi gravado com sucesso!"));
    QTimer::singleShot(0, &dialogo, [&] { dialogo.findChild<QPushButton*>(QStringLiteral("btnEspelho"))->click(); });
    EXPECT_EQ(dialogo.exec(), TF_NF220_Envia_Ou_Espelho::Espelho);
    EXPECT_EQ(dialogo.escolha(), nfe::EscolhaEnvioNF::Espelho);
    // The close box: none.
    QTimer::singleShot(0, &dialogo, [&] { dialogo.close(); });
    // The same dialog is run a second time on purpose: closing it must give Nenhum and not the
    // Espelho left from the first run.
    EXPECT_EQ(dialogo.exec(), TF_NF220_Envia_Ou_Espelho::Nenhum);
    EXPECT_EQ(dialogo.escolha(), nfe::EscolhaEnvioNF::Nenhum);
}

// After a service note is saved the dialog speaks of the NFS-e and the municipality; the NF-e's own texts stay.
TEST_F(EnviaOuEspelho, NFSeFalaDaPrefeitura)
{
    const auto textos = [](bool nfse) {
        QStringList lidos;
        QTimer::singleShot(0, [&] {
            // The static functions create the dialog themselves, so it can be reached only as the
            // active modal window.
            auto* dialogo = qobject_cast<TF_NF220_Envia_Ou_Espelho*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            for (const QLabel* l : dialogo->findChildren<QLabel*>())
                lidos << l->text();
            // Hidden buttons are left out, because their captions are not something the user
            // reads.
            for (const QPushButton* b : dialogo->findChildren<QPushButton*>())
                if (b->isVisibleTo(dialogo))
                    lidos << b->text() << b->toolTip();
            // Ends the modal call, so that the texts gathered by reference can be returned.
            dialogo->done(TF_NF220_Envia_Ou_Espelho::Nenhum);
        });
        if (nfse)
            TF_NF220_Envia_Ou_Espelho::perguntarNFSe(QStringLiteral("NFS-e foi gravada com sucesso!"), QString());
        else
            TF_NF220_Envia_Ou_Espelho::perguntar(QStringLiteral("NF-e de Número 77 foi gravado com sucesso!"), true,
                QString());
        return lidos.join(QLatin1Char('\n'));
    };
    const QString nfse = textos(true);
    EXPECT_FALSE(nfse.contains(QStringLiteral("SEFAZ"))) << nfse.toStdString();
    // "NFS-e" does not contain "NFe", so this finds only wording left over from the NF-e.
    EXPECT_FALSE(nfse.contains(QStringLiteral("NFe"))) << nfse.toStdString();
    EXPECT_TRUE(nfse.contains(QStringLiteral("normalmente a NFS-e junto à Prefeitura"))) << nfse.toStdString();
    EXPECT_TRUE(nfse.contains(QStringLiteral("Enviar(Validar) NFS-e - &1"))) << nfse.toStdString();
    const QString nfe = textos(false);
    EXPECT_TRUE(nfe.contains(QStringLiteral("normalmente a NFe junto a SEFAZ (Receita)"))) << nfe.toStdString();
    EXPECT_TRUE(nfe.contains(QStringLiteral("Enviar(Validar) NFe - &1"))) << nfe.toStdString();
}

} // namespace
} // namespace pellurix
