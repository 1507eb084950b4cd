#pragma once

#include "nfe/emission/InutilizacaoNFe.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The voiding of NF-e numbers: the fields of InutilizacaoNFe and its reply log.
namespace pellurix {

class TF_NF999_Inutiliza_Nr_NF : public FormularioBase {
    Q_OBJECT
public:
    TF_NF999_Inutiliza_Nr_NF(const nfe::OrigemInutilizacao& origem, QWidget* pai = nullptr);
    const nfe::ResultadoInutilizacao& resultado() const { return m_resultado; }
    QLineEdit* campo(const QString& nome) const;
    // "Inutilizar".
    void btnInutilizarNrNFeClick();

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    nfe::OrigemInutilizacao m_origem;
    nfe::ResultadoInutilizacao m_resultado;
    QList<QLineEdit*> m_campos;
    QPlainTextEdit* m_resposta = nullptr;
    QLabel* m_aguarde = nullptr;
};

} // namespace pellurix
