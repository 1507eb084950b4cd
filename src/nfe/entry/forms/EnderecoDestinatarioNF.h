#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QObject>
#include <QString>
#include <functional>

class QFormLayout;
class QLineEdit;

// The recipient's address and contacts on the header page, each field kept in the NF's record: a
// recipient typed by hand (no client registered) is completed here, and a loaded client shows his.
namespace pellurix {

class EnderecoDestinatarioNF : public QObject {
public:
    EnderecoDestinatarioNF(QWidget* pagina, QFormLayout* form, nfe::NotaEntrada& nota, std::function<void()> atualizar);
    // The record's values into the fields.
    void mostrar(const nfe::CabecalhoNF& cabecalho);

private:
    struct Campo {
        QLineEdit* edicao;
        QString nfe::CabecalhoNF::*valor;
    };
    QLineEdit* campo(QWidget* pagina, const char* nome, int tamanho, QString nfe::CabecalhoNF::*valor);

    nfe::NotaEntrada& m_nota;
    QList<Campo> m_campos;
};

} // namespace pellurix
