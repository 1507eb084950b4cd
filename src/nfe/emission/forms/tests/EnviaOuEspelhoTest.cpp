#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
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
            dialogo.previsualizarTecla(&evento);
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
    EXPECT_EQ(dialogo.exec(), TF_NF220_Envia_Ou_Espelho::Nenhum);
    EXPECT_EQ(dialogo.escolha(), nfe::EscolhaEnvioNF::Nenhum);
}

} // namespace
} // namespace pellurix
