#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QObject>

class QFormLayout;
class QLineEdit;

// The NF's dates on the header page: the emission date, the exit date and the exit time, kept in the NF's
// record. An exit time left blank goes out as the emission's own time; an exit typed before the emission is told
// to go at the emission, as the note will carry it.
namespace pellurix {

class DatasCabecalhoNF : public QObject {
public:
    DatasCabecalhoNF(QWidget* pagina, QFormLayout* form, nfe::NotaEntrada& nota);
    // The record's values into the fields.
    void mostrar(const nfe::CabecalhoNF& cabecalho);

private:
    void conferirSaida();

    nfe::NotaEntrada& m_nota;
    QString m_saidaAvisada; // the dates last told about: each typing is told once
    QLineEdit* m_emissao = nullptr;
    QLineEdit* m_saida = nullptr;
    QLineEdit* m_hora = nullptr;
};

} // namespace pellurix
