#pragma once

#include "nfe/entry/CepDestinatarioNF.h"
#include "nfe/entry/NotaEntrada.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLineEdit;

namespace pellurix {

class EnderecoDestinatarioNF;

// The recipient of the previous NF-e screen ("Destinatário / Remetente"): client, document, registration
// and its indicator, the address with the CEP look-up and its address panel. The rules are the shared
// recipient core's and the previous family's; the page copies fields into the NF's record and back.
class DestinatarioLegadoPagina : public QWidget {
public:
    DestinatarioLegadoPagina(QWidget* pai, nfe::NotaEntrada& nota, std::function<void()> atualizar);
    void mostrar();
    // F6: the client look-up; the chosen client loaded.
    void pesquisarCliente();
    // F7: the municipality look-up (IBGE); the chosen code fills the city and its state.
    void pesquisarCidade();
    // btnConsCEP: the address service; its first address offered in the panel.
    void consultarCEP();
    bool painelEnderecoVisivel() const;

private:
    QLineEdit* edicao(const char* nome, int tamanho);
    void confirmarEndereco(bool copiar);

    nfe::NotaEntrada& m_nota;
    std::function<void()> m_atualizar;
    QLineEdit* m_codigo = nullptr;
    QLineEdit* m_nome = nullptr;
    QLineEdit* m_documento = nullptr;
    QLineEdit* m_inscricao = nullptr;
    EnderecoDestinatarioNF* m_endereco = nullptr;
    QFrame* m_painelEndereco = nullptr; // pnlEndereco
    nfe::EnderecoCepNF m_cep;
    QList<QLineEdit*> m_camposPainel;
    bool m_mostrando = false;
};

} // namespace pellurix
