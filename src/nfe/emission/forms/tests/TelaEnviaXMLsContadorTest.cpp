/*
 * Checks that the form refuses to start while an input is missing or wrong, and that it names the
 * right one. A single form instance goes through a table of cases: each refills the three fields,
 * queues the reply, runs the OK handler and compares the last message shown. As the form must stay
 * open after each refusal, the next case can reuse it.
 */
#include "nfe/emission/forms/TF_NF999_Envia_XMLs_ParaContador.h"

#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class TelaEnviaXMLsContador : public BancoTeste { };

// OK stops with its message, the form open, at the first missing or wrong value: recipients (also when
// printing), then each date.
TEST_F(TelaEnviaXMLsContador, ConferenciasAntesDeQualquerTrabalho)
{
    TF_NF999_Envia_XMLs_ParaContador tela;
    tela.show();
    EXPECT_EQ(tela.RG_Imprimir_ou_Enviar->checkedId(), 1);
    EXPECT_EQ(tela.GB_Escolha->checkedId(), 0);
    struct Caso {
        const char* destinatarios;
        const char* inicio;
        const char* fim;
        const char* mensagem;
    };
    // Each case spoils one field and keeps the other two valid, so the message can only come from
    // that field. Blanks and a line break count as no recipient, and 31/02 is well formed but not
    // a real date.
    const Caso casos[] = {
        { " \n ", "01/12/2026", "10/12/2026", "Não existem email de destino informado!|Verifique para envio do email." },
        { "c@t.test", "", "10/12/2026", "Informe a data inicial." },
        { "c@t.test", "01/12/2026", "", "Informe a data final." },
        { "c@t.test", "31/02/2026", "10/12/2026", "Data inicial inválida." },
        { "c@t.test", "01/12/2026", "32/12/2026", "Data final inválida." },
    };
    // Leaves the initial option 1 for option 0, under which all the cases run.
    tela.RG_Imprimir_ou_Enviar->button(0)->setChecked(true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        tela.Edit_Enderecos_Email->setPlainText(QString::fromLatin1(c.destinatarios));
        tela.Edit_Data_Inicial->setText(QString::fromLatin1(c.inicio));
        tela.Edit_Data_Final->setText(QString::fromLatin1(c.fim));
        // Queued first, because the message is answered inside the handler.
        mensagens().responder(RespOK);
        tela.BtnOKClick();
        EXPECT_EQ(mensagens().registros().last().texto, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(tela.isVisible());
    }
}

} // namespace
} // namespace pellurix
