#pragma once

#include "config/InstrucoesBanco.h"

#include <QTableWidget>

class QLineEdit;

namespace pellurix {

// A bank's instruction grid ("Cód.", "Descriçao"): codes typed or chosen in the instruction look-up, at most
// the bank's number of rows; it keeps the tab's hidden list field ("005|012") up to date, and follows it
// when the screen loads its values.
class GradeInstrucoesBanco : public QTableWidget {
    Q_OBJECT
public:
    GradeInstrucoesBanco(QString banco, QLineEdit* lista, QWidget* pai = nullptr);

    // "&Incluir": a new row filled from the look-up. "&Excluir": the current row goes.
    void incluir();
    void excluir();
    // A new empty row at the end; false (after the limit message) when the bank's rows are all used.
    bool novaLinha();
    // Enter or Tab in a row: the typed code described (or chosen in the look-up), then the next row.
    void confirmarLinha(int linha);

    const QList<InstrucaoBanco>& linhas() const { return m_linhas; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void recarregar();
    void mostrar();
    void sincronizar();
    bool escolherNaConsulta(int linha);
    void irParaLinha(int linha);

    QString m_banco;
    QLineEdit* m_lista = nullptr;
    QList<InstrucaoBanco> m_linhas; // code 0: a row still empty
    bool m_sincronizando = false;
};

} // namespace pellurix
