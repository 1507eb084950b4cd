#include "testsupport/passeio/estradas/Digitacao.h"

#include "shared/data/DadosCad.h"
#include "testsupport/passeio/MensagensPasseio.h"

#include <utility>

namespace pellurix::passeio {

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

Digitacao::Digitacao(QStringList textos)
    : m_anteriores(registrarJanelasDialogos({}))
    , m_textos(std::move(textos))
{
    JanelasDialogos janelas;
    janelas.dialogoBox = [this](const QString& titulo, const QString& prompt, const QString&, int, const QString&, bool,
                             bool, const QString&, QString& resultado) {
        // The program's own dialogs refuse to open inside a unit of work; the walk counts it against the program.
        if (F_DadosCad() && F_DadosCad()->emTransacao()) {
            if (auto* passeio = dynamic_cast<MensagensPasseio*>(&apresentadorMensagens()))
                passeio->dialogoComTransacaoAberta(titulo, prompt);
            return false;
        }
        if (m_textos.isEmpty())
            return false;
        resultado = m_textos.takeFirst();
        return true;
    };
    // Another user's authorisation stays the workstation's own.
    janelas.autorizacao = m_anteriores.autorizacao;
    registrarJanelasDialogos(std::move(janelas));
}

Digitacao::~Digitacao()
{
    registrarJanelasDialogos(std::move(m_anteriores));
}

} // namespace pellurix::passeio
