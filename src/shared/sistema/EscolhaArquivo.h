#pragma once

#include <QString>
#include <functional>

// The open-file dialog the program's flows ask for a file through (an NF-e XML to cancel or print, a
// correction letter to mail ...). The windows register the real dialog at start; tests install their own;
// without one nothing can be chosen.
namespace pellurix {

struct PedidoEscolhaArquivo {
    QString titulo;
    QString pasta; // as the program names it
    // As the system writes it: "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Todos os Arquivos (*.*)|*.*".
    QString filtro;
    QString nomeProposto;
};
// The chosen file; empty when cancelled.
using EscolhaArquivo = std::function<QString(const PedidoEscolhaArquivo& pedido)>;
void definirEscolhaArquivo(EscolhaArquivo escolha);
QString Escolhe_Arquivo(const PedidoEscolhaArquivo& pedido);

// The filter's names in the dialog's own form: "Arquivos NFE (*-nfe.XML);;Todos os Arquivos (*.*)".
QString Filtro_Dialogo_Arquivo(const QString& filtro);

} // namespace pellurix
