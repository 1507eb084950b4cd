#pragma once

#include "nfe/emission/GravacaoNF.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QPushButton;

// The small dialog after an NF is saved: send the NF-e now, print a simple (non-fiscal) mirror, or neither.
namespace pellurix {

class TF_NF220_Envia_Ou_Espelho : public FormularioBase {
    Q_OBJECT
public:
    // The modal results the opener reads.
    enum Resultado { Enviar = 1, Nenhum = 2, Espelho = 6 };

    explicit TF_NF220_Envia_Ou_Espelho(QWidget* pai = nullptr);

    void definirMensagem(const QString& mensagem);
    // The texts of a service note sent to the municipality.
    void falarDeNFSe();
    // The opener may hide the mirror; its keys then do nothing.
    void mostrarEspelho(bool visivel);
    nfe::EscolhaEnvioNF escolha() const;

    // The dialog as the save's choice.
    static nfe::EscolhaEnvioNF perguntar(const QString& mensagem, bool espelho, const QString& titulo);
    // The same after a service note (NFS-e) is saved: no mirror, the send goes to the municipality.
    static nfe::EscolhaEnvioNF perguntarNFSe(const QString& mensagem, const QString& titulo);

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void reject() override;

private:
    bool espelhoVisivel() const;
    static nfe::EscolhaEnvioNF escolher(const QString& mensagem, bool espelho, const QString& titulo, bool nfse);

    QLabel* m_mensagem = nullptr;
    QLabel* m_destino = nullptr;
    QPushButton* m_enviar = nullptr;
    QPushButton* m_espelho = nullptr;
    QPushButton* m_nenhum = nullptr;
    bool m_mostrarEspelho = true;
};

} // namespace pellurix
