#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rights of one user as the rights editor holds them: the catalogue's codes spread over the
// editor's 51 check lists, each item ticked when the user holds the code. Loading, the enable toggle,
// the import from another user and the save work on these lists; the editor only shows them.
namespace pellurix {

struct ItemAcesso {
    QString texto; // description cut or padded to 52 characters, "|", code, "|"
    bool marcado = false;
};

struct ListaAcessos {
    QString aba; // "Cadastros"
    QString grupo; // "Cadastro de Clientes"
    QString nome; // "CLB_Arquivos_Clientes"
    QStringList secoes; // section codes whose rows go into the list
    QList<ItemAcesso> itens;
};

// The 51 lists of the editor with their items from the catalogue (a code whose section has no list is
// left out), all unticked.
QList<ListaAcessos> Gera_Acessos();

// The item text of a catalogue row and the code inside an item text (between the first two "|").
QString Texto_Item_Acesso(const QString& nome, const QString& codigo);
QString Codigo_Do_Item(const QString& item);
// The section a list answers for in progress texts (its first section).
QString Secao_Da_Lista(const ListaAcessos& lista);

// Ticks every item whose code the user holds in ACESSOS (whatever the branch) and unticks the others.
void Carrega_Acessos(QList<ListaAcessos>& listas, int usuario);
// Ticks (true) or unticks every item.
void Marca_Tudo(QList<ListaAcessos>& listas, bool marcar);
// The codes ticked, in the lists' order.
QStringList Codigos_Marcados(const QList<ListaAcessos>& listas);

// "N" normal, "P" principal, "D" disabled <-> the status combo's items 0, 1, 2 (anything else is 0).
int Indice_Status_Usuario(const QString& status);
QString Letra_Status_Usuario(int indice);
QString Status_Usuario(int usuario);

// Replaces the user's grants by the ticked codes (written with the logged branch) and sets his status,
// in one transaction: every row of the user goes, in every branch. Raises on failure, with nothing
// written.
void Grava_Acessos(int usuario, const QString& status, const QList<ListaAcessos>& listas);

// The confirmation of the editor: saves, and tells the outcome ("LIBERAR ACESSOS" or the error box
// "ERRO GRAVAR ACESSOS"). True when saved.
bool Confirma_Acessos(int usuario, const QString& status, const QList<ListaAcessos>& listas);

} // namespace pellurix
