#include "testsupport/passeio/estradas/Digitacao.h"

#include <utility>

namespace pellurix::passeio {

Digitacao::Digitacao(QStringList textos)
    : m_anteriores(registrarJanelasDialogos({}))
    , m_textos(std::move(textos))
{
    JanelasDialogos janelas;
    janelas.dialogoBox = [this](const QString&, const QString&, const QString&, int, const QString&, bool, bool,
                             const QString&, QString& resultado) {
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
